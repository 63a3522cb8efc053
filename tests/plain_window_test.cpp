// The shared scenarios against the window over plain data: the form itself, with no toolkit
// linked and no display.
#include "WindowScenarios.h"

#include "FormAccess.h"
#include "platform/Ansi.h"
#include "window/plain/PlainForm.h"

#include <map>

namespace window_test {

namespace {

using window::plain::PlainForm;
using window::plain::PlainKey;

// Turns each call of the shared scenarios into calls on a PlainForm. User actions go through Then,
// so their follow-up work is done when the call returns; queries read the form's state directly.
// Text kept in the code page is converted to UTF-8 on the way out.
class PlainDriver : public WindowDriver {
  public:
    // Null until Open, and the other methods use it unchecked, so Open comes first. Close keeps
    // the object, so that IsOpen can still be asked afterwards.
    std::unique_ptr<PlainForm> Form;

    // The message loop turns between two things the user does.
    template <typename Action> void Then(Action action) {
        // The turns run after the action, so whatever it put off to the message loop has happened
        // before the scenario looks at the result.
        action();
        Form->RunTurns();
    }

    void Open(const std::string& gameFolder) override {
        Form = std::make_unique<PlainForm>(gameFolder);
        // Set before the first turns run, so that it already holds for the work the form does in
        // them.
        window::FormAccess::RunEveryYield(*Form);
        Form->RunTurns();
    }
    void Close() override {
        Then([this] { Form->AskToClose(); });
    }
    bool IsOpen() override { return Form->IsOpen(); }
    std::string Title() override { return window::layout::WindowCaption; }
    std::string ApplicationTitle() override { return Form->ApplicationTitle(); }
    // There is no display scaling here, so pixels stay as they are and agree with PlaceOf, which
    // returns the layout's own numbers.
    int Scaled(int pixels) override { return pixels; }
    Place PlaceOf(ControlId control) override {
        const auto& spec = window::layout::Spec(control);
        return {spec.Left, spec.Top, spec.Width, spec.Height};
    }
    bool Visible(ControlId control) override { return Form->Visible(control); }
    bool Enabled(ControlId control) override { return Form->Enabled(control); }
    std::string Text(ControlId control) override { return Form->Text(control); }
    // Unlike Type, this runs no turns; anything the form puts off because of the new text waits
    // for the next action that does.
    void SetText(ControlId box, const std::string& text) override { Form->SetText(box, text); }
    void Click(ControlId button) override {
        Then([&] { Form->Click(button); });
    }
    void ClickEntry(ControlId list, int index) override {
        Then([&] { Form->ClickEntry(list, index); });
    }
    void Focus(ControlId control) override { Form->SetFocus(control); }
    std::optional<ControlId> Focused() override { return Form->Focused(); }
    void Press(ControlId target, Key key, Held held) override {
        // Built once and shared by all presses. It holds plain keys only; Control and Shift are
        // added to each press below.
        static const std::map<Key, PlainKey> keys{
            {Key::Tab, {PlainKey::Tab}},       {Key::Down, {PlainKey::Down}},
            {Key::End, {PlainKey::End}},       {Key::Home, {PlainKey::Home}},
            {Key::Return, {PlainKey::Enter}},  {Key::Escape, {PlainKey::Escape}},
            {Key::Delete, {PlainKey::Delete}}, {Key::F3, {PlainKey::F3}},
            {Key::C, {PlainKey::Letter, 'C'}}, {Key::F, {PlainKey::Letter, 'F'}},
            {Key::V, {PlainKey::Letter, 'V'}}, {Key::Y, {PlainKey::Letter, 'Y'}},
            {Key::Z, {PlainKey::Letter, 'Z'}}};
        // A copy, so the modifiers of one press don't stick to the table. A key missing from the
        // table makes at() throw instead of pressing something else.
        PlainKey pressed = keys.at(key);
        // ControlShift counts for both flags, so Control+Shift+Z arrives as the letter Z with
        // Control and Shift set.
        pressed.Control = held == Held::Control || held == Held::ControlShift;
        pressed.Shift = held == Held::Shift || held == Held::ControlShift;
        Then([&] { Form->Press(target, pressed); });
    }
    void Type(ControlId target, const std::string& utf8) override {
        Then([&] { Form->Type(target, utf8); });
    }
    // Not wrapped in Then, which would run the turns, and the step with them, before the scenario
    // could go on.
    void AtNextTurn(std::function<void()> step) override { Form->AtNextTurn(std::move(step)); }
    const platform::TStrings& Entries(ControlId list) override {
        return Form->List(list).Entries();
    }
    std::string EntryShown(ControlId list, int index) override {
        return platform::AnsiToUtf8(Form->List(list).Entries().Get(index));
    }
    // Plain data has no glyphs to measure, so this and LineRoom answer 0, and DrawnFieldText
    // returns nothing.
    int InkHeight(ControlId) override { return 0; }
    int LineRoom(ControlId) override { return 0; }
    bool SetThemeColours(uint32_t, uint32_t) override { return false; } // its own colours
    std::vector<uint32_t> DrawnFieldText(ControlId) override { return {}; }
    EntryImage DrawnEntry(ControlId list, int index) override {
        // The same width is used for drawing and handed back with the image, so the two can't
        // disagree.
        constexpr int width = 60;
        // ListView1 is the overview, which the form keeps apart from its other lists. TipOver and
        // Selected make the same distinction.
        if (list == ControlId::ListView1)
            return {width, Form->Overview().Drawn(index, width)};
        return {width, Form->List(list).Drawn(index, width)};
    }
    std::vector<std::string> Cells(int row) override {
        std::vector<std::string> cells;
        for (const std::string& cell : Form->Overview().Row(row).Cells)
            cells.push_back(platform::AnsiToUtf8(cell));
        return cells;
    }
    std::string TipOver(ControlId list, int index) override {
        if (list == ControlId::ListView1)
            return platform::AnsiToUtf8(Form->Overview().Row(index).Tip);
        return platform::AnsiToUtf8(Form->List(list).TipOf(index));
    }
    int Selected(ControlId list) override {
        return list == ControlId::ListView1 ? Form->Overview().SelectedRow()
                                            : Form->List(list).SelectedPosition();
    }
    void Select(ControlId list, int index) override { Form->List(list).SelectPosition(index); }
    bool NothingFound() override { return Form->NothingFound(); }
    std::string ClipboardText() override { return Form->Clipboard(); }
    void Drop(const std::vector<std::string>& paths) override {
        Then([&] { Form->Drop(paths); });
    }
    bool AcceptsDrop() override { return Form->AcceptsDrops(); }
    void StartWith(const std::string& save) override {
        Then([&] { Form->LoadAtStart(save); });
    }
};

} // namespace

// Stands outside the unnamed namespace so that the shared scenarios can link to it, while
// PlainDriver stays private. Defining it here is what makes them run against the plain form.
std::unique_ptr<WindowDriver> MakeWindowDriver() {
    return std::make_unique<PlainDriver>();
}

namespace {

class plain_window : public WindowTest {
  protected:
    // The cast holds because the Window of this program comes from MakeWindowDriver above, which
    // makes nothing but a PlainDriver. The reference ends when Open replaces the form.
    PlainForm& Form() { return *static_cast<PlainDriver&>(*Window).Form; }
};

// The no-match look is the toolkit's; here it is the state the form gave it.
TEST_F(plain_window, the_find_box_is_told_when_nothing_matches) {
    // "zzz" must set the mark and "sword" must take it away again. The field is emptied in
    // between, so that the second search is for "sword" alone.
    Load(Save);
    Window->Type(ControlId::Edit4, "zzz");
    EXPECT_TRUE(Form().NoMatchShown());
    Window->SetText(ControlId::Edit4, "");
    Window->Type(ControlId::Edit4, "sword");
    EXPECT_FALSE(Form().NoMatchShown());
}

} // namespace
} // namespace window_test
