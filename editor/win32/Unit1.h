#pragma once

#include "catalogue/Locations.h"
#include "editor/EditorActions.h"
#include "editor/EditorState.h"
#include "editor/EditorWindow.h"
#include "editor/ItemFinder.h"
#include "platform/win32/Dialogs.h"
#include "platform/win32/ListBox.h"

#include <memory>

#include <windows.h>

// The editor's one window in native controls: its controls at fixed places (in 96-dpi pixels,
// scaled by the screen's dpi), its handlers the four actions.
class TForm1 : public editor::EditorWindow {
  public:
    // Data files are read below gameFolder (ending in a separator).
    explicit TForm1(std::string gameFolder = catalogue::ExecutableFolder());
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    enum ControlId {
        IdListBox1 = 101,
        IdListBox2,
        IdButton1,
        IdButton2,
        IdListBox3,
        IdEdit1,
        IdEdit2,
        IdEdit3,
        IdButton3,
        IdLabel1,
        IdLabel2,
        IdLabel3,
        IdLabel4,
        IdLabel5,
        IdEdit4,
    };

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

    // The program's own window posts WM_QUIT when it goes; a test's does not.
    bool QuitOnDestroy = false;

    void Button1Click() { Actions.Button1Click(); }
    void FormCreate();
    void Button2Click() { Actions.Button2Click(); }
    void ListBox2Click() { Actions.ListBox2Click(); }
    void Button3Click() { Actions.Button3Click(); }
    void Show();

    // Finding in the item list: the text in the find box, from the selected entry on (step 0)
    // or from the one after or before it (+1, -1).
    void Find(int step);
    bool NothingFound() const { return NoMatch; }

    // The abstract window.
    void SetListVisible(editor::ListId list, bool visible) override;
    void SetLoadingLabelVisible(bool visible) override;
    void SetButtonEnabled(editor::ButtonId button, bool enabled) override;
    platform::TStrings& List(editor::ListId list) override { return ListBox(list); }
    int SelectedPosition(editor::ListId list) const override;
    void SelectFirst(editor::ListId list) override { ListBox(list).SelectPosition(0); }
    void SetBoxText(editor::BoxId box, const std::string& text) override;
    bool AskForFile(std::string& fileName) override;
    void ShowMessage(const std::string& text) override;
    bool AskYesNo(const std::string& question) override;
    void ShowError(const std::string& message) override;
    void ProcessMessages() override;
    void CloseNow() override;

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool FilterKey(MSG& message);
    void CreateControls();
    void PlaceOnScreen();
    platform::win32::TListBox& ListBox(editor::ListId list) const;
    void SetFindBoxShown(bool shown);
    void ApplyDeferredFonts();
    void StartIndexing();
    void IndexSlice();
    void ShowNoMatch(bool noMatch);

    editor::EditorState EditorState;
    editor::EditorActions Actions;
    bool Closing = false;
    bool FontsApplied = false;
    editor::ListFinder Finder;
    bool IndexScheduled = false;
    bool NoMatch = false;
    HBRUSH NoMatchBrush = nullptr;
    HWND Tooltip = nullptr;
};

extern TForm1* Form1;
