#pragma once

#include "catalogue/Locations.h"
#include "editor/EditorActions.h"
#include "editor/EditorState.h"
#include "editor/EditorWindow.h"
#include "editor/FindController.h"
#include "editor/FormLayout.h"
#include "editor/ListedWindow.h"
#include "platform/win32/Dialogs.h"
#include "platform/win32/ListBox.h"

#include <array>
#include <memory>

#include <windows.h>

// The editor's one window in native controls: its controls at fixed places (in 96-dpi pixels,
// scaled by the screen's dpi), its handlers the four actions.
class TForm1 : public editor::ListedWindow {
  public:
    // Data files are read below gameFolder (ending in a separator). The program's own window
    // ends the message loop when it goes.
    explicit TForm1(std::string gameFolder = catalogue::ExecutableFolder(),
                    bool quitOnDestroy = false);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    HWND Handle = nullptr;
    std::unique_ptr<platform::win32::TListBox> ListBox1; // items
    std::unique_ptr<platform::win32::TListBox> ListBox2; // slots
    HWND Button1 = nullptr;                              // Load
    HWND Button2 = nullptr;                              // Modify
    std::unique_ptr<platform::win32::TListBox> ListBox3; // modifiers
    HWND Edit1 = nullptr;
    HWND Edit2 = nullptr;
    HWND Edit3 = nullptr;
    HWND Label1 = nullptr;
    HWND Label2 = nullptr;
    HWND Label3 = nullptr;
    platform::win32::TOpenDialog OpenDialog1;
    HWND Button3 = nullptr; // Save
    HWND Label4 = nullptr;  // loading
    HWND Label5 = nullptr;  // caption of the find box
    HWND Edit4 = nullptr;   // finds an item; outside the tab chain

    void Button1Click() { Actions.Button1Click(); }
    void FormCreate();
    void Button2Click() { Actions.Button2Click(); }
    void ListBox2Click() { Actions.ListBox2Click(); }
    void Button3Click() { Actions.Button3Click(); }
    void Show();

    HWND Control(editor::layout::ControlId id) const { return Controls[static_cast<size_t>(id)]; }
    platform::win32::TListBox& ListBox(editor::ListId list) const;
    editor::FindController& Finder() { return Find; }

    // The abstract window.
    void SetListVisible(editor::ListId list, bool visible) override;
    void SetLoadingLabelVisible(bool visible) override;
    void SetButtonEnabled(editor::ButtonId button, bool enabled) override;
    platform::TListControl& ListControl(editor::ListId list) const override {
        return ListBox(list);
    }
    void SetBoxText(editor::BoxId box, const std::string& text) override;
    bool AskForFile(std::string& fileName) override;
    platform::BoxAnswer ShowBox(const platform::ShownBox& box) override;
    std::string ApplicationTitle() const override;
    void ProcessMessages() override;
    void CloseNow() override;

  private:
    // The find box's view.
    std::string Query() const override;
    void ShowNoMatch(bool noMatch) override;
    void ShowFindBox(bool shown) override;
    void FocusFindBox() override;
    void FocusList() override { SetFocus(ListBox1->Handle()); }
    void ScheduleSlice() override;

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool FilterKey(MSG& message);
    HWND MakeControl(const editor::layout::ControlSpec& spec);
    void CreateControls();
    void PlaceOnScreen();
    void ApplyDeferredFonts();

    std::array<HWND, editor::layout::ControlCount> Controls{};
    editor::EditorState EditorState;
    editor::EditorActions Actions;
    editor::FindController Find;
    const bool QuitOnDestroy;
    bool Closing = false;
    bool FontsApplied = false;
    HBRUSH NoMatchBrush = nullptr;
    HWND Tooltip = nullptr;
};

extern TForm1* Form1;
