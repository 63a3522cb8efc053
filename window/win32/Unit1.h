// The editor's window in native Win32 controls.
#pragma once

#include "window/EditorForm.h"
#include "window/win32/Dialogs.h"
#include "window/win32/ListBox.h"
#include "window/win32/MessageLoop.h"
#include "window/win32/Screen.h"
#include "window/win32/Table.h"
#include "window/win32/Texts.h"

#include <array>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include <windows.h>

#include <shellapi.h>

namespace window::win32 {
// Each control's id among the window's children, in the table's order.
inline constexpr int FirstControlId = 101;
constexpr int ControlIdOf(layout::ControlId id) {
    return FirstControlId + static_cast<int>(id);
}
} // namespace window::win32

// The editor's one window in native controls, at fixed places in 96-dpi pixels scaled by the
// screen's dpi: the form's primitives over its child windows, each with its control id.
class TForm1 : public window::EditorForm {
  public:
    // Data files are read below gameFolder (ending in a separator). The program's own window
    // ends the message loop when it goes.
    explicit TForm1(std::string gameFolder, bool quitOnDestroy = false);
    ~TForm1() override;

    HWND Handle = nullptr;
    window::win32::TOpenDialog OpenDialog1;

    void Show();
    void SetClipboardText(const std::string& text) override;

  private:
    using ControlId = window::layout::ControlId;

    void MakeControl(const window::layout::ControlSpec& spec) override;
    window::ListControl& ListControlOf(ControlId list) const override {
        return *Lists[static_cast<size_t>(list)];
    }
    window::TableControl& Table() const override { return *Overview; }
    void SetVisible(ControlId control, bool visible) override;
    void SetEnabled(window::layout::ControlId control, bool enabled) override;
    void SetFont(window::layout::ControlId control, window::layout::FontKind font) override;
    void SetText(window::layout::ControlId box, const std::string& text) override;
    void SetCaption(window::layout::ControlId label, const std::string& caption) override;
    std::string Text(ControlId box) const override {
        return window::win32::WindowText(Control(box));
    }
    void Focus(window::layout::ControlId control, bool selectText) override;
    bool RunOpenDialog(std::string& fileName) override;
    window::BoxAnswer RunBox(const window::ShownBox& box) override;
    std::string ApplicationTitle() const override;
    void ShowNoMatch(bool noMatch) override;
    void HandleWaitingEvents() override { window::win32::HandleWaitingMessages(); }
    void AtNextTurn(std::function<void()> step) override;
    void AcceptDrops(bool accept) override { DragAcceptFiles(Handle, accept); }
    void Destroy() override;
    int Scaled(int pixels) const override { return window::win32::Scale(pixels); }

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool FilterKey(const MSG& message);
    void Dropped(HDROP drop);
    HWND Control(window::layout::ControlId id) const { return Windows[static_cast<size_t>(id)]; }
    // The list of a child window's id, null when it is none or is being made.
    window::win32::TListBox* ListOfId(int id) const;
    void PlaceOnScreen();
    void PlaceTable();
    // The control that had the keyboard focus gets it back, as a dialog manager gives it back
    // after the window was inactive: the window itself never keeps it.
    void KeepFocus();
    void RestoreFocus();
    void Thaw();
    void Touched(HWND window, bool cameOrWent);

    std::array<HWND, window::layout::ControlCount> Windows{};
    std::array<std::unique_ptr<window::win32::TListBox>, window::layout::ControlCount> Lists;
    std::unique_ptr<window::win32::TTable> Overview;
    std::deque<std::function<void()>> NextTurns;
    const bool QuitOnDestroy;
    HWND Tooltip = nullptr;   // the find field's
    HWND FocusKept = nullptr; // the control that had the focus when the window went inactive
    bool Frozen = false;      // drawing held until the loop's next turn
    // Changed while frozen; true: shown or hidden.
    std::vector<std::pair<HWND, bool>> Changed;
};

extern TForm1* Form1;
