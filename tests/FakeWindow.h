// A recording window for the actions' tests.
#pragma once

// A recording window for the actions: it answers the file dialog from a queue, records what is
// shown, enabled, written and said, and can act as the user while the actions yield.
#include "editor/EditorWindow.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>

// Stands in for the editor's window in memory, so that actions run without a toolkit and tests can
// look at the outcome. Calls that change the display store their last value or add to a log, while
// the dialog calls take their answers from queues the test fills beforehand. Lists hold their
// texts and selection together, and both the actions and the test reach the same objects. The two
// hooks let a test act in the middle of an action, at a yield or while a message is shown.
class FakeList : public platform::TStringList {
  public:
    using TStringList::Texts; // tests fill and read it directly
    // A position from 0, or -1 when nothing is selected.
    int Selected = -1;
    void Clear() override {
        TStringList::Clear();
        // The old position would otherwise point at an entry that is gone.
        Selected = -1;
    }
};

class FakeWindow : public editor::EditorWindow {
  public:
    // Every list is entered here because the accessors use at(), which throws for a missing key
    // and, unlike [], also works in the const SelectedPosition.
    std::map<editor::ListId, FakeList> Lists{
        {editor::ListId::Items, {}}, {editor::ListId::Slots, {}}, {editor::ListId::Modifiers, {}}};
    std::map<editor::ListId, bool> ListVisible;
    bool LoadingLabelVisible = true;
    // All start enabled, so a button found disabled shows that something turned it off.
    std::map<editor::ButtonId, bool> Enabled{{editor::ButtonId::Load, true},
                                             {editor::ButtonId::Modify, true},
                                             {editor::ButtonId::Save, true}};
    std::map<editor::FieldId, std::string> Fields;
    std::deque<std::optional<std::string>> FileAnswers; // nullopt: the user cancels
    std::vector<std::string> OfferedNames;              // what each dialog opened with
    std::vector<std::string> Messages, Errors, Questions;
    std::vector<std::string> Clipboard;      // each text put on it
    std::deque<bool> QuestionAnswers;        // No once they run out
    std::map<int, std::string> Marks;        // slot list position: tip
    std::map<int, std::string> Descriptions; // slot list position: what it holds
    std::map<int, std::string> Hidden;       // slot list position: the note of a dimmed slot
    struct AmountField {
        std::string Caption, Text;
        bool Enabled = false;
    } Amount;
    std::optional<editor::ListId> Focused;
    int Yields = 0;
    int Closes = 0;
    std::function<void()> DuringYield;
    std::function<void()> DuringMessage; // while a message is shown

    FakeList& ListOf(editor::ListId list) { return Lists.at(list); }

    void SetListVisible(editor::ListId list, bool visible) override { ListVisible[list] = visible; }
    void SetLoadingLabelVisible(bool visible) override { LoadingLabelVisible = visible; }
    void SetButtonEnabled(editor::ButtonId button, bool enabled) override {
        Enabled[button] = enabled;
    }
    platform::TStrings& List(editor::ListId list) override { return Lists.at(list); }
    int SelectedPosition(editor::ListId list) const override { return Lists.at(list).Selected; }
    void SelectFirst(editor::ListId list) override {
        FakeList& entries = Lists.at(list);
        entries.Selected = entries.Count() > 0 ? 0 : -1;
    }
    void SelectPosition(editor::ListId list, int position) override {
        FakeList& entries = Lists.at(list);
        // A position outside the list clears the selection: with 3 entries, 2 is kept, while 3 and
        // -1 both give -1.
        entries.Selected = position >= 0 && position < entries.Count() ? position : -1;
    }
    void FocusList(editor::ListId list) override { Focused = list; }
    void ShowSlotRow(int position, const editor::SlotRow& row) override {
        Descriptions[position] = row.Contents;
        Rows[position] = row.Cells;
        const auto put = [position](std::map<int, std::string>& texts,
                                    const std::optional<std::string>& text) {
            // An absent text removes the one from an earlier call, so the map's keys are just the
            // positions that have a text now.
            if (text)
                texts[position] = *text;
            else
                texts.erase(position);
        };
        put(Marks, row.LoadedTip);
        put(Hidden, row.HiddenNote);
    }
    std::map<int, editor::SlotCells> Rows, Worn; // the overview's
    std::optional<int> Capacity;
    void ShowWornRow(int index, const editor::SlotCells& cells) override { Worn[index] = cells; }
    void ShowCapacity(std::optional<int> slots) override { Capacity = slots; }
    void SetAmountField(const std::string& caption, const std::string& text,
                        bool enabled) override {
        Amount = {caption, text, enabled};
    }
    std::string AmountFieldText() const override { return Amount.Text; }
    void SetFieldText(editor::FieldId field, const std::string& text) override {
        Fields[field] = text;
    }
    bool AskForFile(std::string& fileName) override {
        // Logged first, since fileName is both the name offered and the place for the answer.
        OfferedNames.push_back(fileName);
        // An empty queue and a queued nullopt both cancel and leave fileName as it was. The
        // nullopt is used up, so the next dialog gets the answer after it.
        if (FileAnswers.empty() || !FileAnswers.front()) {
            if (!FileAnswers.empty())
                FileAnswers.pop_front();
            return false;
        }
        fileName = *FileAnswers.front();
        FileAnswers.pop_front();
        return true;
    }
    void ShowMessage(const std::string& text) override {
        // Recorded before the hook runs, so the hook finds this text last in Messages. Unlike
        // DuringYield, the hook stays set and runs again for the next message.
        Messages.push_back(text);
        if (DuringMessage)
            DuringMessage();
    }
    void ShowError(const std::string& message) override { Errors.push_back(message); }
    void SetClipboardText(const std::string& text) override { Clipboard.push_back(text); }
    bool AskYesNo(const std::string& question) override {
        Questions.push_back(question);
        // The question is logged even when no answer is left and No is given.
        if (QuestionAnswers.empty())
            return false;
        const bool yes = QuestionAnswers.front();
        QuestionAnswers.pop_front();
        return yes;
    }
    void ProcessMessages() override {
        ++Yields;
        if (DuringYield) {
            // Taken out and cleared before the call: an action that yields again does not start
            // itself anew, and it may set a new DuringYield for a later turn. A moved-from
            // function's state is unspecified, hence the explicit nullptr.
            auto action = std::move(DuringYield); // act once
            DuringYield = nullptr;
            action();
        }
    }
    void CloseNow() override { ++Closes; }
};
