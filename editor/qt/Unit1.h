/*
 * Declares the Qt version of the editor's window, a widget that is also the abstract window the
 * shared editor code works on. Clicks go through the small handlers to Actions, and the overrides
 * offer lists, boxes, buttons and dialogs in signatures free of Qt types. The find box has its own
 * set of overrides, kept private because callers reach them through the base class. EditorState,
 * Actions and Find live inside the window, so they last as long as it does.
 */
#pragma once

#include "catalogue/Locations.h"
#include "editor/EditorActions.h"
#include "editor/EditorState.h"
#include "editor/EditorWindow.h"
#include "editor/FindController.h"
#include "editor/FormLayout.h"
#include "editor/ListedWindow.h"
#include "editor/qt/FindBox.h"
#include "platform/qt/Button.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/ListBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <array>

// The editor's one window: its controls at fixed places, its handlers the four actions.
class TForm1 : public QWidget, public editor::ListedWindow {
  public:
    // Data files are read below gameFolder (ending in a separator).
    explicit TForm1(std::string gameFolder = catalogue::ExecutableFolder(),
                    QWidget* parent = nullptr);
    ~TForm1() override;

    platform::qt::TListBox* ListBox1; // items
    platform::qt::TListBox* ListBox2; // slots
    platform::qt::TButton* Button1;   // Load
    platform::qt::TButton* Button2;   // Modify
    platform::qt::TListBox* ListBox3; // modifiers
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    platform::qt::TOpenDialog OpenDialog1;
    platform::qt::TButton* Button3; // Save
    QLabel* Label4;                 // loading
    QLabel* Label5;                 // caption of the find box
    FindBox* Edit4;                 // finds an item; outside the tab chain

    void Button1Click() { Actions.Button1Click(); }
    void FormCreate();
    void Button2Click() { Actions.Button2Click(); }
    void ListBox2Click() { Actions.ListBox2Click(); }
    void Button3Click() { Actions.Button3Click(); }

    // The id's number is the index into Controls, so it must lie below ControlCount. An entry is
    // null until its control has been stored.
    QWidget* Control(editor::layout::ControlId id) const {
        return Controls[static_cast<size_t>(id)];
    }
    editor::FindController& Finder() { return Find; }

    // The abstract window.
    void SetListVisible(editor::ListId list, bool visible) override;
    void SetLoadingLabelVisible(bool visible) override;
    void SetButtonEnabled(editor::ButtonId button, bool enabled) override;
    // Dereferences the list's pointer, so the lists must exist before a caller asks for one. The
    // reference stays owned by the window.
    platform::TListControl& ListControl(editor::ListId list) const override {
        return *ListBox(list);
    }
    void SetBoxText(editor::BoxId box, const std::string& text) override;
    bool AskForFile(std::string& fileName) override;
    platform::BoxAnswer ShowBox(const platform::ShownBox& box) override {
        return platform::qt::ShowBox(box);
    }
    std::string ApplicationTitle() const override;
    void ProcessMessages() override;
    void CloseNow() override;

  protected:
    // Qt calls this when the window is asked to close; ignoring the event keeps the window open.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Qt passes events through here before the specific handlers such as closeEvent, so what it
    // does not handle has to go on to QWidget::event.
    bool event(QEvent* event) override;

  private:
    // The find box's view.
    std::string Query() const override;
    void ShowNoMatch(bool noMatch) override;
    void ShowFindBox(bool shown) override;
    void FocusFindBox() override;
    // The find box hands the keyboard back to the items list; the reason tells Qt that a key, not
    // the mouse, moved the focus.
    void FocusList() override { ListBox1->setFocus(Qt::ShortcutFocusReason); }
    void ScheduleSlice() override;

    platform::qt::TListBox* ListBox(editor::ListId list) const;
    QWidget* MakeControl(const editor::layout::ControlSpec& spec);
    void CreateControls();
    // At its fixed place, or moved to lie wholly on the screen.
    void PlaceOnScreen();
    void ApplyDeferredFonts();

    std::array<QWidget*, editor::layout::ControlCount> Controls{};
    // Declared before Actions and Find, so it is constructed before them and destroyed after them.
    // Keep this order, as members are initialised by declaration and not by the order of an
    // initialiser list.
    editor::EditorState EditorState;
    editor::EditorActions Actions;
    editor::FindController Find;
    bool Closing = false;
    bool FramePlaced = false;
    bool FontsApplied = false;
    bool FirstPaintDone = false;
};

extern TForm1* Form1;

QIcon MainIcon();
