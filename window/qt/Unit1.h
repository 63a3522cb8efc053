// The editor's window in Qt widgets.
#pragma once

#include "window/EditorForm.h"
#include "window/qt/Dialogs.h"
#include "window/qt/ListBox.h"

#include <QCoreApplication>
#include <QWidget>

#include <array>

// The editor's one window in Qt widgets: the form's primitives over its controls, found by the
// object names of the control table.
class TForm1 : public QWidget, public window::EditorForm {
  public:
    // Data files are read below gameFolder (ending in a separator).
    explicit TForm1(std::string gameFolder, QWidget* parent = nullptr);
    ~TForm1() override;

    window::qt::TOpenDialog OpenDialog1;

    void SetClipboardText(const std::string& text) override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    using ControlId = window::layout::ControlId;

    void MakeControl(const window::layout::ControlSpec& spec) override;
    window::ListControl& ListControlOf(window::layout::ControlId list) const override;
    window::TableControl& Table() const override;
    void SetVisible(window::layout::ControlId control, bool visible) override;
    void SetEnabled(ControlId control, bool enabled) override {
        Control(control)->setEnabled(enabled);
    }
    void SetFont(window::layout::ControlId control, window::layout::FontKind font) override;
    void SetText(window::layout::ControlId box, const std::string& text) override;
    std::string Text(window::layout::ControlId box) const override;
    void SetCaption(window::layout::ControlId label, const std::string& caption) override;
    void Focus(window::layout::ControlId control, bool selectText) override;
    bool RunOpenDialog(std::string& fileName) override {
        return OpenDialog1.Execute(this, fileName);
    }
    window::BoxAnswer RunBox(const window::ShownBox& box) override {
        return window::qt::ShowBox(box);
    }
    std::string ApplicationTitle() const override;
    void ShowNoMatch(bool noMatch) override;
    void HandleWaitingEvents() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
    void AtNextTurn(std::function<void()> step) override;
    void AcceptDrops(bool accept) override { setAcceptDrops(accept); }
    void Destroy() override { close(); }

    QWidget* Control(window::layout::ControlId id) const {
        return Widgets[static_cast<size_t>(id)];
    }
    // At its fixed place, or moved to lie wholly on the screen; the frame it opens with.
    window::ScreenRect PlaceOnScreen();
    void PlaceTable();

    std::array<QWidget*, window::layout::ControlCount> Widgets{};
    bool FramePlaced = false;
    bool ClearIconAsked = false;
};

extern TForm1* Form1;

QIcon MainIcon();
