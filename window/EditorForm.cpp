// The window's behaviour, written once: the editor's actions mapped to controls.
#include "window/EditorForm.h"

#include "platform/Ansi.h"
#include "window/DialogScript.h"

#include <algorithm>

namespace window {

using editor::ButtonId;
using editor::FieldId;
using editor::ListId;
using namespace layout;

namespace {

// Shift counts only with F3, and the other modifiers are dropped here: Ctrl+Enter reaches the find
// field as a plain Enter.
FindKey FindKeyOf(const KeyPress& key) {
    switch (key.Name) {
    case KeyName::Enter:
        return FindKey::Enter;
    case KeyName::F3:
        return key.Shift ? FindKey::ShiftF3 : FindKey::F3;
    case KeyName::Escape:
        return FindKey::Escape;
    case KeyName::Delete:
    case KeyName::Letter:
    case KeyName::Other:
        break;
    }
    return FindKey::Other;
}

} // namespace

// Actions is handed the state and this form, so EditorState has to stay declared before it. No
// control exists yet, since the primitives belong to the derived form; that form calls
// CreateControls later.
EditorForm::EditorForm(std::string gameFolder)
    : Actions(EditorState, *this, std::move(gameFolder)), Find(*this) {}

void EditorForm::CreateControls() {
    for (ControlId id : CreationOrder()) {
        if (Spec(id).Kind == ControlKind::Table)
            continue; // made after the first paint, or when first needed
        MakeControl(Spec(id));
        if (Spec(id).Kind == ControlKind::ListBox)
            ListControlOf(id).SetEntryHeight(EntryHeight);
    }
    // The slot list and the overview show one selection. A click here moves the overview's row
    // first and then runs the action; TableClicked does the same from the other side.
    ListControlOf(ControlId::ListBox2).OnClick = [this] {
        Overview().SelectRow(ListControlOf(ControlId::ListBox2).SelectedPosition());
        ListBox2Click();
    };
    for (ControlId list : {ControlId::ListBox1, ControlId::ListBox3})
        ListControlOf(list).OnClick = [this] { Actions.Run(&editor::EditorActions::ShowPicked); };
    SetEnabled(ControlId::Edit5, false); // until a slot with an amount is selected
    AcceptDrops(true);                   // as Load, which is on
    FormCreate();
}

void EditorForm::FormCreate() {
    Actions.FormCreate();
    for (ControlId list : {ControlId::ListBox1, ControlId::ListBox2, ControlId::ListBox3})
        ListControlOf(list).SetHorizontalExtent(HorizontalExtent);
}

// Reached from the toolkit's button event and from KeyDown, where Enter presses the focused
// button. Controls other than the three buttons are ignored.
void EditorForm::Clicked(ControlId control) {
    switch (control) {
    case ControlId::Button1:
        return Button1Click();
    case ControlId::Button2:
        return Button2Click();
    case ControlId::Button3:
        return Button3Click();
    default:
        return;
    }
}

TableControl& EditorForm::Overview() {
    if (!TableMade) {
        // Set before the control is made, so that a nested call cannot make a second one.
        TableMade = true;
        MakeControl(Spec(ControlId::ListView1));
        Table().OnClick = [this] { TableClicked(); };
        // A table made after the deferred fonts were applied has missed that pass and takes its
        // font here. One made earlier is covered by ApplyDeferredFonts, which skips the table only
        // while TableMade is false.
        if (FontsApplied)
            SetFont(ControlId::ListView1, Spec(ControlId::ListView1).Font);
    }
    return Table();
}

void EditorForm::TableClicked() {
    ListControl& slots = ListControlOf(ControlId::ListBox2);
    const int row = Overview().SelectedRow();
    if (!TableControl::Selectable(row)) { // a worn record or the heading: the slot stays
        Overview().SelectRow(slots.SelectedPosition());
        return;
    }
    // Selectable rows of the overview have the same positions as the slot list's entries, so the
    // row is used unchanged. The list is selected before the action runs, as after a click in it.
    slots.SelectPosition(row);
    ListBox2Click();
}

void EditorForm::FilesDropped(const std::vector<std::string>& paths) {
    Actions.Run([this, &paths] { Actions.LoadDropped(paths); });
}

void EditorForm::LoadAtStart(std::string fileName) {
    // The outer step keeps its own copy of the name, because the argument is gone by the next
    // turn. The inner one may borrow that copy, as it runs within the outer.
    AtNextTurn(
        [this, fileName] { Actions.Run([this, &fileName] { Actions.LoadFile(fileName); }); });
}

// Only the find field reacts while it is typed in. The amount field's text is read through
// AmountFieldText when an action wants it.
void EditorForm::Edited(ControlId control) {
    if (control == ControlId::Edit4)
        Find.TextChanged();
}

// The order of the checks decides who gets a key: Ctrl+F first, then the find field, the amount
// field, the editor's commands, and last the focused button. A true result keeps the key from the
// control, even where a repeat was swallowed without running anything.
bool EditorForm::KeyDown(std::optional<ControlId> control, const KeyPress& key) {
    const bool letter = key.Name == KeyName::Letter;
    // Tested ahead of the fields' own keys, so that Ctrl+F works from inside them too. With Shift
    // or Alt held as well, the key goes on to the checks below.
    if (letter && key.Letter == 'F' && key.Control && !key.Shift && !key.Alt) {
        Find.Activate();
        return true;
    }
    // The find field has keys of its own; there the undo and redo keys act on its text.
    if (control == ControlId::Edit4)
        return Find.KeyPressed(FindKeyOf(key));
    // In the amount field Enter modifies, and every other key edits its text.
    if (control == ControlId::Edit5) {
        // Returning here keeps Delete and the letter shortcuts from running as commands while an
        // amount is typed.
        if (key.Name != KeyName::Enter)
            return false;
        if (!key.Repeat)
            Actions.Run(editor::KeyCommand::Modify);
        return true;
    }
    // F3, Escape and the unnamed keys all become '\0', so CommandOf cannot tell them apart.
    const char code = letter                        ? key.Letter
                      : key.Name == KeyName::Enter  ? editor::EnterKey
                      : key.Name == KeyName::Delete ? editor::DeleteKey
                                                    : '\0';
    // The overview's keys are the slot list's.
    const std::optional<ListId> list = control == ControlId::ListView1
                                           ? std::optional(ListId::Slots)
                                       : control ? ListOf(*control)
                                                 : std::nullopt;
    if (const auto command = editor::CommandOf(code, key.Control, key.Shift, key.Alt, list)) {
        // Only Enter is held back on repeat; a held Delete or letter runs its command again each
        // time. The swallowed Enter still counts as taken, so it does not go on to press a button
        // below.
        if (!key.Repeat || key.Name != KeyName::Enter) // a held Enter modifies once
            Actions.Run(*command);
        return true;
    }
    // Enter presses the focused button, as Space does.
    if (key.Name == KeyName::Enter && control && Spec(*control).Kind == ControlKind::Button) {
        // Without this a held Enter would click the button over and over.
        if (!key.Repeat)
            Clicked(*control);
        return true;
    }
    return false;
}

// Called for every paint, but only the first does anything. The work is put off to the next turn
// so that this paint can finish before the slow steps begin.
void EditorForm::Painted() {
    if (FirstPaintDone)
        return;
    FirstPaintDone = true;
    // What the window does not need to show itself waits for its first paint: the code page's
    // tables, and the Chinese fonts.
    AtNextTurn([this] {
        platform::InitialiseCodePage();
        // Returns at once if a list or the loading label was shown earlier and brought the fonts
        // with it. Overview then makes the table, if SetListVisible or a selection has not already
        // done so, and gives it its font.
        ApplyDeferredFonts();
        Overview();
    });
}

// The layout's sizes are scaled first, because the available area is in screen pixels and the two
// are compared.
ScreenRect EditorForm::PlacedFrame(ScreenRect available) const {
    return OpeningFrame(
        {Scaled(FrameLeft), Scaled(FrameTop), Scaled(OuterWidth), Scaled(OuterHeight)},
        Scaled(WideOuterWidth), available);
}

ScreenRect EditorForm::TablePlace(int clientWidth, int clientHeight) const {
    const ControlSpec& table = Spec(ControlId::ListView1);
    const int left = Scaled(table.Left), top = Scaled(table.Top), margin = Scaled(TableMargin);
    // The width grows with the window but never falls below the table's own. With left 500, margin
    // 10 and own width 300, a client 900 wide gives max(300, 390) = 390, and one 700 wide gives
    // max(300, 190) = 300.
    return {left, top, std::max(Scaled(table.Width), clientWidth - left - margin),
            clientHeight - top - margin};
}

void EditorForm::ApplyDeferredFonts() {
    // Every control that shows the Chinese font is hidden at start: finding the font costs more
    // than showing the window.
    if (FontsApplied)
        return;
    FontsApplied = true;
    for (ControlId id : DeferredFontControls()) {
        if (Spec(id).Kind == ControlKind::Table && !TableMade)
            continue; // it takes its font when it is made
        SetFont(id, Spec(id).Font);
        if (Spec(id).Kind == ControlKind::ListBox) // a new font may reset the entry height
            ListControlOf(id).SetEntryHeight(EntryHeight);
    }
}

void EditorForm::SetListVisible(ListId list, bool visible) {
    // The fonts come before the list is shown, so that it does not appear in another font first.
    // Hiding a list does not need them and does not pay for them.
    if (visible)
        ApplyDeferredFonts();
    SetVisible(ControlOf(list), visible);
    if (list == ListId::Items)
        Find.SetShown(visible);
    if (list == ListId::Modifiers) // the amount stands beside the modifiers
        for (ControlId control : {ControlId::Label6, ControlId::Edit5})
            SetVisible(control, visible);
    // Hiding the slots while there is no overview leaves it unmade; otherwise a hide during start
    // would create it before the first paint.
    if (list == ListId::Slots && (visible || TableMade)) { // and the overview beside the slots
        Overview();
        SetVisible(ControlId::ListView1, visible);
    }
}

void EditorForm::SetLoadingLabelVisible(bool visible) {
    if (visible)
        ApplyDeferredFonts();
    SetVisible(ControlId::Label4, visible);
}

void EditorForm::SetButtonEnabled(ButtonId button, bool enabled) {
    SetEnabled(ControlOf(button), enabled);
    if (button == ButtonId::Load) // a drop is a load: refused as a disabled button refuses a click
        AcceptDrops(enabled);
}

platform::TStrings& EditorForm::List(ListId list) {
    return ListControlOf(ControlOf(list)).Entries();
}

int EditorForm::SelectedPosition(ListId list) const {
    return ListControlOf(ControlOf(list)).SelectedPosition();
}

void EditorForm::SelectFirst(ListId list) {
    ListControlOf(ControlOf(list)).SelectPosition(0);
}

// For the slots the overview's row follows, which makes the overview if it does not exist yet.
void EditorForm::SelectPosition(ListId list, int position) {
    ListControlOf(ControlOf(list)).SelectPosition(position);
    if (list == ListId::Slots)
        Overview().SelectRow(position);
}

void EditorForm::FocusList(ListId list) {
    Focus(ControlOf(list), false);
}

void EditorForm::ShowSlotRow(int position, const editor::SlotRow& row) {
    ListControl& slots = ListControlOf(ControlId::ListBox2);
    slots.SetDescription(position, row.Contents);
    // Mark and dimming are each either set or cleared, so a row shown again keeps nothing from the
    // slot's earlier state.
    if (row.LoadedTip)
        slots.SetMark(position, *row.LoadedTip);
    else
        slots.ClearMark(position);
    if (row.HiddenNote)
        slots.SetDimmed(position, *row.HiddenNote);
    else
        slots.ClearDimmed(position);
    TableRow cells;
    cells.Cells = {row.Cells.Number, row.Cells.Item, row.Cells.Modifier, row.Cells.Amount};
    // The overview also dims empty slots, while the list dims only those with a hidden note.
    cells.Dimmed = row.Cells.Empty || row.HiddenNote.has_value();
    cells.Marked = row.LoadedTip.has_value();
    // Read after the mark and the dimming above are up to date; taken earlier, it could be the tip
    // of the row's former state.
    cells.Tip = slots.TipOf(position);
    Overview().SetRow(position, std::move(cells));
}

void EditorForm::ShowWornRow(int index, const editor::SlotCells& cells) {
    TableRow row;
    row.Cells = {cells.Number, cells.Item, cells.Modifier, cells.Amount};
    row.Dimmed = cells.Empty;
    // Worn records follow the heading directly: index 0 goes to HeadingRow + 1, index 2 to
    // HeadingRow + 3.
    Overview().SetRow(HeadingRow + 1 + index, std::move(row));
}

void EditorForm::ShowCapacity(std::optional<int> slots) {
    TableRow heading;
    // The cells hold text in the code page, so the UTF-8 heading is converted first.
    heading.Cells[0] = platform::Utf8ToAnsi(WornHeading);
    Overview().SetRow(HeadingRow, std::move(heading));
    // The line marks where the usable slots end. If 30 is below SlotRows, a capacity of 30 puts it
    // after row 29, the thirtieth. An unknown capacity, or one that covers all the rows, gives -1,
    // as does a capacity of 0.
    Overview().SetLineAfter(slots && *slots < SlotRows ? *slots - 1 : -1);
}

void EditorForm::SetFieldText(FieldId field, const std::string& text) {
    SetText(ControlOf(field), platform::AnsiToUtf8(text));
}

// Caption and text are passed on unconverted, so they must already be UTF-8, unlike the code page
// text that SetFieldText takes.
void EditorForm::SetAmountField(const std::string& caption, const std::string& text, bool enabled) {
    SetCaption(ControlId::Label6, caption);
    SetText(ControlId::Edit5, text);
    SetEnabled(ControlId::Edit5, enabled);
}

// fileName goes in as the name to start from and comes back as the choice. When a script cancels,
// it is left as it was.
bool EditorForm::AskForFile(std::string& fileName) {
    if (DialogScript* script = DialogScript::Active()) {
        const std::optional<std::string> chosen = script->OpenFile(fileName);
        if (chosen)
            fileName = *chosen;
        return chosen.has_value();
    }
    return RunOpenDialog(fileName);
}

// Messages, questions and errors all pass through here, so an active script catches each of them
// before a modal box can open.
BoxAnswer EditorForm::ShowBox(const ShownBox& box) {
    if (DialogScript* script = DialogScript::Active())
        return script->Show(box);
    return RunBox(box);
}

void EditorForm::ShowMessage(const std::string& text) {
    ShowBox(ConfirmationBox(ApplicationTitle(), text));
}

// Any answer other than Yes counts as no, including the No that a script gives once its queue is
// empty.
bool EditorForm::AskYesNo(const std::string& question) {
    return ShowBox(QuestionBox(ApplicationTitle(), question)) == BoxAnswer::Yes;
}

void EditorForm::ShowError(const std::string& message) {
    ShowBox(ErrorBox(ApplicationTitle(), message));
}

// A call that comes too soon returns without handling anything, so a caller cannot count on its
// events having been seen.
void EditorForm::ProcessMessages() {
    if (!Throttle.Due())
        return;
    HandleWaitingEvents();
    Throttle.Ran();
}

void EditorForm::CloseNow() {
    // Set before Destroy, so that a CloseQuery raised while the window goes answers true without
    // asking the actions again.
    Closing = true;
    Destroy();
}

const EntryList& EditorForm::ItemEntries() const {
    return ListControlOf(ControlId::ListBox1).Entries();
}

int EditorForm::SelectedEntry() const {
    return ListControlOf(ControlId::ListBox1).SelectedPosition();
}

void EditorForm::SelectEntry(int position) {
    ListControlOf(ControlId::ListBox1).SelectPosition(position);
    // A find picks the item as a click does: the amount shows what Modify would give.
    Actions.Run(&editor::EditorActions::ShowPicked);
}

// The label and the field change together, and both are disabled while hidden, so that neither
// takes input then.
void EditorForm::ShowFindField(bool shown) {
    for (ControlId control : {ControlId::Label5, ControlId::Edit4}) {
        SetVisible(control, shown);
        SetEnabled(control, shown);
    }
}

} // namespace window
