#pragma once

#include "editor/EditorState.h"
#include "editor/EditorWindow.h"
#include "platform/Errors.h"

namespace editor {

inline constexpr int MaxStorableItem = 0xFEFF;   // the highest item a slot reads back as itself
inline constexpr int MaxStorableModifier = 0xFF; // one byte
inline constexpr const char* SavedMessage = "ok保存成功,请关闭修改器进行游戏";

// The program's own refusals, shown by the same error display as the platform's.
class EEditorError : public platform::Exception {
    using Exception::Exception;
};

// The four user actions over the shared state and an abstract window. Only one action runs at
// a time: input that would start another while one yields is ignored, and a close request is
// held back until the running action has ended.
class TEditorActions {
  public:
    TEditorActions(EditorState& state, TEditorWindow& window);
    ~TEditorActions();
    TEditorActions(const TEditorActions&) = delete;
    TEditorActions& operator=(const TEditorActions&) = delete;

    // The window's state before load.
    void FormCreate();

    // Entry points for the window's events: each runs its action unless one is running, and
    // shows an error that ends it in the window's error display.
    void Button1Click() { Run(&TEditorActions::Load); }
    void ListBox2Click() { Run(&TEditorActions::SelectSlot); }
    void Button2Click() { Run(&TEditorActions::Modify); }
    void Button3Click() { Run(&TEditorActions::Save); }

    // True when the window may close now; otherwise it closes once the running action ends.
    bool RequestClose();

    // The actions themselves; they raise errors and catch none.
    void Load();
    void SelectSlot();
    void Modify();
    void Save();

  private:
    void Run(void (TEditorActions::*action)());

    EditorState& State;
    TEditorWindow& Window;
    bool Running = false;
    bool ClosePending = false;
};

} // namespace editor
