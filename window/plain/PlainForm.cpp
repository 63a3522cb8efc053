// The window over plain data, for the shared scenarios.
#include "window/plain/PlainForm.h"

#include "platform/Unicode.h"

namespace window::plain {

using namespace layout;

PlainForm::PlainForm(std::string gameFolder) : EditorForm(std::move(gameFolder)) {
    // Called from here and not from a base constructor, where virtual calls would not yet reach
    // this class's overrides.
    CreateControls();
    Painted(); // shown
}

size_t PlainForm::ListIndex(ControlId list) {
    // The optional is dereferenced untested, so the caller must pass a control for which ListOf
    // gives a value.
    return static_cast<size_t>(*ListOf(list));
}

void PlainForm::MakeControl(const ControlSpec& spec) {
    Control& control = Of(spec.Id);
    control.Visible = spec.ShownAtStart;
    if (spec.Kind == ControlKind::Label || spec.Kind == ControlKind::Button)
        control.Text = spec.Caption;
}

ListControl& PlainForm::ListControlOf(ControlId list) const {
    return Lists[ListIndex(list)];
}

void PlainForm::SetVisible(ControlId control, bool visible) {
    Of(control).Visible = visible;
    // The flag is stored first, so TakesFocus already answers for the new state. A focused control
    // that is hidden loses the focus, and no other control receives it.
    if (!TakesFocus(control) && FocusedControl == control)
        FocusedControl.reset();
}

void PlainForm::SetEnabled(ControlId control, bool enabled) {
    Of(control).Enabled = enabled;
    if (!TakesFocus(control) && FocusedControl == control)
        FocusedControl.reset();
}

void PlainForm::SetText(ControlId field, const std::string& text) {
    // Undone stays as it was: Ctrl+Z after this brings back the text from before the user's last
    // edit, not the text replaced here.
    Of(field).Text = text;
    Of(field).AllSelected = false;
}

void PlainForm::Focus(ControlId control, bool selectText) {
    if (!TakesFocus(control))
        return;
    FocusedControl = control;
    // With the text selected, the next typed character replaces it; without, the character is
    // appended.
    Of(control).AllSelected = selectText;
}

BoxAnswer PlainForm::RunBox(const ShownBox& box) {
    return box.Icon == BoxIcon::Question ? BoxAnswer::No : BoxAnswer::Ok;
}

void PlainForm::Destroy() {
    // From here TakesFocus refuses every control, so clicks and focus changes do nothing, and
    // Press, Drop and AskToClose return at once.
    Open = false;
    FocusedControl.reset();
}

bool PlainForm::TakesFocus(ControlId control) const {
    return Open && Spec(control).Kind != ControlKind::Label && Of(control).Visible &&
           Of(control).Enabled;
}

bool PlainForm::Editable(ControlId control) {
    return Spec(control).Kind == ControlKind::FindField ||
           Spec(control).Kind == ControlKind::NumberField;
}

void PlainForm::MoveFocus(bool back) {
    // Along the tab chain, past what cannot take the focus; the find field is not in it.
    constexpr auto chain = TabChain();
    size_t at = 0;
    // An empty focus equals no entry, so `at` ends at chain.size() both for no focus and for a
    // control outside the chain.
    while (at < chain.size() && chain[at] != FocusedControl)
        ++at;
    for (size_t step = 1; step <= chain.size(); ++step) {
        // From outside the chain the search starts at its first control, or at its last when going
        // back. Inside it wraps: with 5 controls and `at` 0, back gives (0 + 5 - 1) % 5 = 4.
        // Adding the size first keeps the unsigned sum from going below zero. The last step comes
        // back to the starting control.
        const size_t next = at == chain.size()
                                ? (back ? chain.size() - step : step - 1)
                                : (back ? at + chain.size() - step : at + step) % chain.size();
        if (TakesFocus(chain[next])) {
            Focus(chain[next], false);
            return;
        }
    }
}

void PlainForm::Edit(ControlId field, std::string text) {
    Control& control = Of(field);
    // `text` is a copy, so passing the field's own Undone is sound and swaps the two: Text "12"
    // with Undone "1" becomes "1" with "12", and a second Ctrl+Z restores "12".
    control.Undone = std::exchange(control.Text, std::move(text));
    control.AllSelected = false;
    // Runs last, so that the form finds the new text when it reads the field.
    Edited(field);
}

void PlainForm::Click(ControlId button) {
    if (!TakesFocus(button))
        return;
    Clicked(button);
}

void PlainForm::ClickEntry(ControlId list, int index) {
    if (!TakesFocus(list))
        return;
    // The focus moves before the selection, so the click event already finds the list focused. It
    // moves even when the index is out of range and nothing gets selected.
    FocusedControl = list;
    if (list == ControlId::ListView1)
        OverviewTable.SelectByUser(index);
    else
        List(list).SelectByUser(index);
}

void PlainForm::Press(ControlId target, const PlainKey& key) {
    if (!Open)
        return;
    KeyPress press;
    press.Control = key.Control;
    press.Shift = key.Shift;
    switch (key.Key) {
    case PlainKey::Enter:
        press.Name = KeyName::Enter;
        break;
    case PlainKey::Escape:
        press.Name = KeyName::Escape;
        break;
    case PlainKey::Delete:
        press.Name = KeyName::Delete;
        break;
    case PlainKey::F3:
        press.Name = KeyName::F3;
        break;
    case PlainKey::Letter:
        press.Name = KeyName::Letter;
        press.Letter = key.Which;
        break;
    default:
        press.Name = KeyName::Other;
        break;
    }
    // The form sees every key first; a key it takes has no further effect on the control.
    if (KeyDown(target, press))
        return;
    // What the control does with the key the form left.
    const bool list = ListOf(target).has_value();
    switch (key.Key) {
    case PlainKey::Tab:
        return MoveFocus(key.Shift);
    case PlainKey::Up:
    case PlainKey::Down:
    case PlainKey::Home:
    case PlainKey::End:
        // The table moves by Up and Down only; Home and End leave its selection alone.
        if (target == ControlId::ListView1 &&
            (key.Key == PlainKey::Up || key.Key == PlainKey::Down))
            OverviewTable.MoveSelection(key.Key == PlainKey::Down);
        if (list) {
            constexpr PlainList::Move moves[] = {PlainList::Move::Up, PlainList::Move::Down,
                                                 PlainList::Move::Home, PlainList::Move::End};
            // The subtraction relies on Up, Down, Home and End standing in this order, without
            // gaps, in PlainKey: End - Up is 3, the last move.
            List(target).MoveSelection(moves[static_cast<size_t>(key.Key - PlainKey::Up)]);
        }
        return;
    case PlainKey::Letter:
        if (key.Control && key.Which == 'Z' && Editable(target))
            Edit(target, Of(target).Undone);
        return;
    default:
        return;
    }
}

void PlainForm::Type(ControlId target, const std::string& utf8) {
    for (size_t at = 0; at < utf8.size();) {
        size_t length = 0;
        platform::DecodeUtf8(utf8, at, length);
        const std::string character = utf8.substr(at, length);
        at += length;
        // A letter goes to the form first, as a key of its own.
        const char letter = character.size() == 1 ? character[0] : '\0';
        if ((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z')) {
            KeyPress press;
            press.Name = KeyName::Letter;
            // Clearing bit 0x20 gives the capital: 'a' (0x61) becomes 'A' (0x41).
            press.Letter = static_cast<char>(letter & ~0x20);
            if (KeyDown(target, press))
                continue;
        }
        if (ListOf(target)) {
            List(target).Typed(character);
        } else if (Editable(target)) {
            const Control& field = Of(target);
            // Each character is an edit of its own, so undo takes back one. Edit clears
            // AllSelected: typing "34" over a selected "12" gives "3", then "34".
            Edit(target, (field.AllSelected ? std::string() : field.Text) + character);
        }
    }
}

void PlainForm::AskToClose() {
    if (Open && CloseQuery())
        Destroy();
}

void PlainForm::Drop(const std::vector<std::string>& paths) {
    if (Open && DropsAccepted)
        FilesDropped(paths);
}

void PlainForm::RunTurns() {
    while (!Turns.empty()) {
        // The step leaves the queue before it runs, because it may add steps or come back here
        // through HandleWaitingEvents; left at the front, it would run again. Steps added
        // meanwhile run in this same call.
        std::function<void()> step = std::move(Turns.front());
        Turns.pop_front();
        step();
    }
}

} // namespace window::plain
