#pragma once

#include "platform/Strings.h"

#include <string>

namespace editor {

enum class TList { Items, Slots, Modifiers };
enum class TButton { Load, Modify, Save };
enum class TBox { Slot, Item, Modifier };

// What the actions need of the window. The Qt form implements it; tests use a recording fake.
// List entries and box texts are catalogue (ANSI) texts; messages and paths are UTF-8.
class TEditorWindow {
  public:
    virtual ~TEditorWindow() = default;

    virtual void SetListVisible(TList list, bool visible) = 0;
    virtual void SetLoadingLabelVisible(bool visible) = 0;
    virtual void SetButtonEnabled(TButton button, bool enabled) = 0;

    // Count, entry at, put at and empty, with the list rules; emptying drops the selection and
    // putting keeps it.
    virtual platform::TStrings& List(TList list) = 0;
    virtual int SelectedPosition(TList list) const = 0; // -1 when nothing is selected
    virtual void SelectFirst(TList list) = 0;           // nothing on an empty list

    virtual void SetBoxText(TBox box, const std::string& text) = 0;

    // Modal; fileName holds the last confirmed name and receives the new one when confirmed.
    virtual bool AskForFile(std::string& fileName) = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    virtual void ShowError(const std::string& message) = 0; // the default error display

    // Handles every pending window event, then returns.
    virtual void ProcessMessages() = 0;
    // Closes the window for good, ending the program.
    virtual void CloseNow() = 0;
};

} // namespace editor
