// The window over plain data, with no toolkit: the tests' own.
#pragma once

#include "window/EditorForm.h"
#include "window/plain/PlainList.h"
#include "window/plain/PlainTable.h"

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace window::plain {

// A key as this window takes it: the ones its controls act on themselves, and the rest as the
// form names them.
struct PlainKey {
    enum Name { Tab, Up, Down, Home, End, Enter, Escape, Delete, F3, Letter } Key = Enter;
    char Which = 0; // for Letter: 'A' to 'Z'
    bool Control = false, Shift = false;
};

// The editor's window over plain data, with no toolkit and no display: the form's primitives
// over a record of each control, its message loop a queue of steps, the system's parts (the
// focus, the tab chain, the lists' keys, a field's typing and undo, the clipboard, drops) as small
// as the form needs. What the user and the system do to the window are its public calls.
class PlainForm final : public EditorForm {
  public:
    // Made and shown, as a toolkit's window is once the program has started.
    explicit PlainForm(std::string gameFolder);

    // What the user does.
    void Click(layout::ControlId button);
    void ClickEntry(layout::ControlId list, int index);
    void Press(layout::ControlId target, const PlainKey& key);
    void Type(layout::ControlId target, const std::string& utf8);
    void SetFocus(layout::ControlId control) { Focus(control, false); }
    // The title bar's close button.
    void AskToClose();
    // Files let go over the window; ignored unless it accepts drops.
    void Drop(const std::vector<std::string>& paths);
    // The message loop: the steps asked for from its next turn, until none is left.
    void RunTurns();
    void AtNextTurn(std::function<void()> step) override { Turns.push_back(std::move(step)); }

    // What it shows.
    bool IsOpen() const { return Open; }
    bool Visible(layout::ControlId control) const { return Of(control).Visible; }
    bool Enabled(layout::ControlId control) const { return Of(control).Enabled; }
    // A caption, or a field's text.
    std::string Text(layout::ControlId control) const override { return Of(control).Text; }
    std::optional<layout::ControlId> Focused() const { return FocusedControl; }
    PlainList& List(layout::ControlId list) { return Lists[ListIndex(list)]; }
    PlainTable& Overview() { return OverviewTable; }
    bool AcceptsDrops() const { return DropsAccepted; }
    bool NoMatchShown() const { return NoMatch; }
    const std::string& Clipboard() const { return ClipboardText; }
    void SetClipboardText(const std::string& text) override { ClipboardText = text; }
    std::string ApplicationTitle() const override { return DefaultApplicationTitle("Project1"); }
    using EditorForm::NothingFound;
    // By the program: no edit event.
    void SetText(layout::ControlId field, const std::string& text) override;
    void SetCaption(layout::ControlId label, const std::string& caption) override {
        Of(label).Text = caption;
    }

  private:
    struct Control {
        bool Visible = false, Enabled = true;
        std::string Text, Undone; // Undone: the text before the last edit
        bool AllSelected = false;
    };
    Control& Of(layout::ControlId id) { return Controls[static_cast<size_t>(id)]; }
    const Control& Of(layout::ControlId id) const { return Controls[static_cast<size_t>(id)]; }
    static size_t ListIndex(layout::ControlId list);
    bool TakesFocus(layout::ControlId control) const;
    static bool Editable(layout::ControlId control);
    void MoveFocus(bool back);
    void Edit(layout::ControlId field, std::string text);

    void MakeControl(const layout::ControlSpec& spec) override;
    ListControl& ListControlOf(layout::ControlId list) const override;
    TableControl& Table() const override { return OverviewTable; }
    void SetVisible(layout::ControlId control, bool visible) override;
    void SetEnabled(layout::ControlId control, bool enabled) override;
    void SetFont(layout::ControlId, layout::FontKind) override {}
    void Focus(layout::ControlId control, bool selectText) override;
    // No system dialogs: the open dialog is cancelled, a box answers as Escape would.
    bool RunOpenDialog(std::string&) override { return false; }
    BoxAnswer RunBox(const ShownBox& box) override;
    void HandleWaitingEvents() override { RunTurns(); }
    void ShowNoMatch(bool noMatch) override { NoMatch = noMatch; }
    void AcceptDrops(bool accept) override { DropsAccepted = accept; }
    void Destroy() override;

    std::array<Control, layout::ControlCount> Controls{};
    mutable std::array<PlainList, 3> Lists{};
    mutable PlainTable OverviewTable;
    std::optional<layout::ControlId> FocusedControl;
    std::deque<std::function<void()>> Turns;
    std::string ClipboardText;
    bool Open = true, DropsAccepted = false, NoMatch = false;
};

} // namespace window::plain
