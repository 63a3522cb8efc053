// The window's behaviour over any toolkit's controls.
#pragma once

#include "editor/EditorActions.h"
#include "editor/EditorState.h"
#include "editor/EditorWindow.h"
#include "platform/Yield.h"
#include "window/FindController.h"
#include "window/FormLayout.h"
#include "window/ListControl.h"
#include "window/MessageBoxes.h"
#include "window/TableControl.h"
#include "window/WindowPlacement.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace window {

// A key pressed in the window, as the toolkit saw it.
enum class KeyName { Enter, Delete, F3, Escape, Letter, Other };
struct KeyPress {
    KeyName Name = KeyName::Other;
    char Letter = 0; // for KeyName::Letter: 'A' to 'Z'
    bool Control = false, Shift = false, Alt = false;
    bool Repeat = false; // sent again by the system while the key is held
};

// The editor's one window on any toolkit: its controls made from the table of FormLayout.h, the
// editor's state, its handlers the actions, the find field, the keys, the deferred fonts and the
// rule for a close during an action. A toolkit's TForm1 implements the primitives below over its
// own controls, calls CreateControls once its window exists, and passes its events to the
// handlers and to Clicked, Edited, KeyDown, CloseQuery and Painted.
class EditorForm : public editor::EditorWindow, protected FindView {
  public:
    // Data files are read below gameFolder (ending in a separator).
    explicit EditorForm(std::string gameFolder);
    EditorForm(const EditorForm&) = delete;
    EditorForm& operator=(const EditorForm&) = delete;

    // The window's event handlers, each running its action.
    void Button1Click() { Actions.Run(&editor::EditorActions::Load); }
    void FormCreate();
    void Button2Click() { Actions.Run(&editor::EditorActions::Modify); }
    void ListBox2Click() { Actions.Run(&editor::EditorActions::SelectSlot); }
    void Button3Click() { Actions.Run(&editor::EditorActions::Save); }

    // The abstract window of the actions.
    void SetListVisible(editor::ListId list, bool visible) override;
    void SetLoadingLabelVisible(bool visible) override;
    void SetButtonEnabled(editor::ButtonId button, bool enabled) override;
    platform::TStrings& List(editor::ListId list) override;
    int SelectedPosition(editor::ListId list) const override;
    void SelectFirst(editor::ListId list) override;
    void SelectPosition(editor::ListId list, int position) override;
    void FocusList(editor::ListId list) override;
    void ShowSlotRow(int position, const editor::SlotRow& row) override;
    void ShowWornRow(int index, const editor::SlotCells& cells) override;
    void ShowCapacity(std::optional<int> slots) override;
    void SetFieldText(editor::FieldId field, const std::string& text) override;
    void SetAmountField(const std::string& caption, const std::string& text, bool enabled) override;
    std::string AmountFieldText() const override { return Text(layout::ControlId::Edit5); }
    bool AskForFile(std::string& fileName) override;
    void ShowMessage(const std::string& text) override;
    bool AskYesNo(const std::string& question) override;
    void ShowError(const std::string& message) override;
    // Handles every waiting event, at most once in a few milliseconds: the tightest loops yield
    // far more often than a window can repaint.
    void ProcessMessages() final;
    void CloseNow() override;

    // Loads the save once the window is shown, as if it had been confirmed in the file dialog:
    // the one the program was started with.
    void LoadAtStart(std::string fileName);

  protected:
    // Makes every control, in the table's creation order (the tab chain first), then runs
    // FormCreate.
    void CreateControls();
    // The toolkit's events: a button pressed, a field's text changed by the user, a key pressed in
    // a control of the window (none: in the window itself; true when the window took it and the
    // control must not see it), the user asking to close (true: the window may go now), a paint.
    void Clicked(layout::ControlId control);
    void Edited(layout::ControlId control);
    bool KeyDown(std::optional<layout::ControlId> control, const KeyPress& key);
    // Files dropped onto the window (UTF-8 paths); only while it accepts drops.
    void FilesDropped(const std::vector<std::string>& paths);
    bool CloseQuery() { return Closing || Actions.RequestClose(); }
    void Painted();
    // The outer frame's place on a screen whose usable area is `available`, in its pixels: wide
    // enough for the overview where the screen has room for that at the window's own place.
    ScreenRect PlacedFrame(ScreenRect available) const;
    // The overview's place in a client area of this size, in screen pixels: its own left and
    // top, the rest of the width (at least its own) and of the height.
    ScreenRect TablePlace(int clientWidth, int clientHeight) const;
    bool NothingFound() const { return Find.NothingFound(); }

    // The primitives.
    // Makes the control of the row, at its place, with its caption, shown as the row says.
    virtual void MakeControl(const layout::ControlSpec& spec) = 0;
    virtual ListControl& ListControlOf(layout::ControlId list) const = 0;
    // The overview, once the form has made it.
    virtual TableControl& Table() const = 0;
    virtual void SetVisible(layout::ControlId control, bool visible) = 0;
    virtual void SetEnabled(layout::ControlId control, bool enabled) = 0;
    // The font of its kind; a control of the table's AutoSize sizes itself to its caption.
    virtual void SetFont(layout::ControlId control, layout::FontKind font) = 0;
    // A field's text (UTF-8), shown from its start; its text as it stands.
    virtual void SetText(layout::ControlId field, const std::string& text) = 0;
    virtual std::string Text(layout::ControlId field) const = 0;
    // A caption's text (UTF-8); the field it names is named so for a screen reader too.
    virtual void SetCaption(layout::ControlId label, const std::string& caption) = 0;
    virtual void Focus(layout::ControlId control, bool selectText) = 0;
    // The system's open dialog, modal, with the layout's filter; as AskForFile.
    virtual bool RunOpenDialog(std::string& fileName) = 0;
    virtual BoxAnswer RunBox(const ShownBox& box) = 0; // modal
    virtual void HandleWaitingEvents() = 0;            // every one, then return
    virtual std::string ApplicationTitle() const = 0;  // UTF-8
    void ShowNoMatch(bool noMatch) override = 0;
    virtual void AtNextTurn(std::function<void()> step) = 0; // from the message loop's next turn
    // Whether files may be dropped onto the window: while Load is on; the cursor says which.
    virtual void AcceptDrops(bool accept) = 0;
    virtual void Destroy() = 0;                             // the window goes, for good
    virtual int Scaled(int pixels) const { return pixels; } // screen pixels for 96-dpi ones

  private:
    friend struct FormAccess; // of the tests

    BoxAnswer ShowBox(const ShownBox& box);
    // The user selected a row of the overview: its slot, as a click in the slot list.
    void TableClicked();
    // The overview, made now if it is not yet: nothing of it exists before the first paint.
    TableControl& Overview();
    void ApplyDeferredFonts();

    // The find field's view.
    const EntryList& ItemEntries() const override;
    std::string Query() const override { return Text(layout::ControlId::Edit4); }
    int SelectedEntry() const override;
    void SelectEntry(int position) override;
    void ShowFindField(bool shown) override;
    void FocusFindField() override { Focus(layout::ControlId::Edit4, true); }
    void FocusList() override { Focus(layout::ControlId::ListBox1, false); }
    void ScheduleSlice() override {
        AtNextTurn([this] { Find.IndexSlice(); });
    }

    editor::EditorState EditorState;
    editor::EditorActions Actions;
    FindController Find;
    platform::YieldThrottle Throttle;
    bool Closing = false;
    bool FontsApplied = false;
    bool FirstPaintDone = false;
    bool TableMade = false;
};

} // namespace window
