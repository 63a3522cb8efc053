// The editor's actions: Load, selecting a slot, Modify, Save, undo and the clipboard.
#include "editor/EditorActions.h"

#include "catalogue/Assembly.h"
#include "catalogue/ModuleFiles.h"
#include "editor/Messages.h"
#include "editor/SlotAmounts.h"
#include "platform/Ansi.h"
#include "platform/Convert.h"
#include "platform/Files.h"
#include "platform/Heap.h"
#include "platform/Yield.h"
#include "savefile/PlayerRecord.h"

#include <algorithm>
#include <exception>
#include <new>

namespace editor {

using platform::IntToStr;
using platform::StrToInt;

namespace {
// Ends a load that the user closed the window during: a load writes nothing, so nothing is lost.
struct LoadClosed {};
} // namespace

EditorActions::EditorActions(EditorState& state, EditorWindow& window, std::string gameFolder)
    : State(state), Window(window), GameFolder(std::move(gameFolder)), YieldHook([this] {
          Window.ProcessMessages();
          if (Loading && ClosePending)
              throw LoadClosed{};
      }) {}

void EditorActions::FormCreate() {
    platform::PrepareHeap(); // before any load fills it
    State.SaveImage.Clear();
    Window.SetButtonEnabled(ButtonId::Modify, false);
    Window.SetButtonEnabled(ButtonId::Save, false);
    Window.SetListVisible(ListId::Modifiers, false);
    Window.SetListVisible(ListId::Slots, false);
    Window.SetListVisible(ListId::Items, false);
    Window.SetLoadingLabelVisible(false);
}

void EditorActions::Run(const std::function<void()>& action) {
    if (Running)
        return; // a second action never starts on the state of a running one
    Running = true;
    platform::LoopRan(); // an action starts from the message loop: its first slice starts now
    try {
        action();
    } catch (const LoadClosed&) {
        // The window goes below.
    } catch (const std::bad_alloc&) {
        Window.ShowError(platform::EOutOfMemory().what());
    } catch (const std::exception& error) {
        Window.ShowError(error.what());
    }
    Running = false;
    if (ClosePending) {
        ClosePending = false;
        Window.CloseNow();
    }
}

void EditorActions::Run(KeyCommand command) {
    switch (command) {
    case KeyCommand::Undo:
        return Run(&EditorActions::Undo);
    case KeyCommand::Redo:
        return Run(&EditorActions::Redo);
    case KeyCommand::CopySlot:
        return Run(&EditorActions::CopySlot);
    case KeyCommand::PasteSlot:
        return Run(&EditorActions::PasteSlot);
    case KeyCommand::EmptySlot:
        return Run(&EditorActions::EmptySlot);
    case KeyCommand::Modify:
        // As the button, which is off before a load and after Save; with no slot selected the
        // key has nothing to modify, and says nothing.
        if (Editable && Window.SelectedPosition(ListId::Slots) >= 0)
            Run(&EditorActions::Modify);
        return;
    }
}

bool EditorActions::RequestClose() {
    if (!Running)
        return true;
    ClosePending = true;
    return false;
}

void EditorActions::Load() {
    std::string fileName = State.SavePath;
    if (!Window.AskForFile(fileName))
        return;
    LoadFile(fileName);
}

void EditorActions::LoadDropped(const std::vector<std::string>& paths) {
    if (paths.size() != 1)
        throw EEditorError(DropOneSaveMessage(paths.size()));
    if (platform::IsFolder(paths[0]))
        throw EEditorError(DroppedFolderMessage(paths[0]));
    LoadFile(paths[0]);
}

void EditorActions::LoadFile(const std::string& fileName) {
    struct Flag {
        bool& Set;
        explicit Flag(bool& set) : Set(set) { Set = true; }
        ~Flag() { Set = false; }
    } loading(Loading);
    State.SavePath = fileName;
    // The module's files are read and decoded while the save is; the build takes them in turn.
    catalogue::ModuleFiles moduleFiles(GameFolder, State.SavePath);
    State.AnchorOffset =
        savefile::FindInventoryAnchor(State.SavePath, State.SaveImage, &State.LoadedFile);
    Window.SetLoadingLabelVisible(true);
    savefile::ReadInventoryBlock(State.SaveImage, State.AnchorOffset, State.InventoryBlock);
    State.Slots.Load(State.InventoryBlock,
                     savefile::BackpackCapacity(State.SaveImage, State.AnchorOffset));
    // The hidden slot list is the catalogue build's working list, emptied by it, until the slot
    // numbers replace what a completed build leaves there below.
    platform::TStrings& slots = Window.List(ListId::Slots);
    const auto result = catalogue::BuildCatalogues(
        moduleFiles, {Window.List(ListId::Items), Window.List(ListId::Modifiers), slots}, &Stored);
    if (result == catalogue::BuildResult::Abandoned)
        return;

    // The rest runs without a yield, showing the lists, which takes milliseconds under wine: it
    // starts a slice of its own rather than the end of the last one.
    platform::YieldAtSliceEnd();
    slots.Clear();
    for (int position = 0; position < savefile::SlotCount; ++position) {
        slots.Put(position, IntToStr(position + 1));
        UpdateRow(position + 1);
    }
    Window.ShowCapacity(State.Slots.Capacity());
    // Shown, never written: Save changes the block alone.
    if (const auto worn = savefile::WornRecords(State.SaveImage, State.AnchorOffset))
        for (size_t k = 0; k < worn->size(); ++k)
            Window.ShowWornRow(static_cast<int>(k),
                               CellsOf(platform::Utf8ToAnsi(WornPlaces[k]), (*worn)[k]));

    Window.SetListVisible(ListId::Slots, true);
    Window.SetListVisible(ListId::Items, true);
    Window.SetListVisible(ListId::Modifiers, true);
    Window.SetButtonEnabled(ButtonId::Modify, true);
    Window.SetButtonEnabled(ButtonId::Save, true);
    Window.SetButtonEnabled(ButtonId::Load, false);
    Editable = true;
    Window.SetLoadingLabelVisible(false);
    Window.SelectFirst(ListId::Items);
    Window.SelectFirst(ListId::Modifiers);
    // Nothing selected there, so that Down picks slot 1 and Enter changes nothing.
    Window.FocusList(ListId::Slots);
}

void EditorActions::SelectSlot() {
    const int position = Window.SelectedPosition(ListId::Slots);
    Window.SetFieldText(FieldId::Slot, Window.List(ListId::Slots).Get(position));
    const SlotValue value = State.Slots.Now(position + 1);
    FollowSlot(value);
    // The slot's own numbers stand in the fields before an error for one beyond its list, so that
    // no other slot's names are left there.
    ShowFields(position, value);
    Window.List(ListId::Items).Get(value.Item);
    Window.List(ListId::Modifiers).Get(value.Modifier);
}

void EditorActions::FollowSlot(const SlotValue& value) {
    // A number this load's catalogue has no entry for selects nothing, so that Modify keeps it.
    const auto follow = [this](ListId list, int position, int stored) {
        Window.SelectPosition(list, position < stored ? position : -1);
    };
    follow(ListId::Items, value.Item, Stored.Items);
    follow(ListId::Modifiers, value.Modifier, Stored.Modifiers);
}

void EditorActions::ShowPicked() {
    if (!Editable)
        return;
    const int position = Window.SelectedPosition(ListId::Slots);
    const SlotValue current = position >= 0 ? State.Slots.Now(position + 1) : SlotValue{};
    ShowAmount(ProposedValue(Stored, current, Window.SelectedPosition(ListId::Items),
                             Window.SelectedPosition(ListId::Modifiers)));
}

void EditorActions::Modify() {
    std::string slotText, itemText, modifierText;
    const int slot = Window.SelectedPosition(ListId::Slots);
    if (slot >= 0)
        slotText = Window.List(ListId::Slots).Get(slot);
    const int itemPosition = Window.SelectedPosition(ListId::Items);
    const int modifierPosition = Window.SelectedPosition(ListId::Modifiers);
    if (itemPosition >= 0 || modifierPosition >= 0) {
        const int slotNumber = StrToInt(slotText); // fails when no slot is selected
        // A slot keeps only the low bits: refuse what would be saved as another item.
        if (itemPosition > MaxStorableItem)
            throw EEditorError("物品位置 " + IntToStr(itemPosition) +
                               " 超出存档能保存的范围 (0 - " + IntToStr(MaxStorableItem) + ")");
        if (modifierPosition > MaxStorableModifier)
            throw EEditorError("前缀位置 " + IntToStr(modifierPosition) +
                               " 超出存档能保存的范围 (0 - " + IntToStr(MaxStorableModifier) + ")");
        // An abandoned load of another module leaves entries past this module's own: items that
        // this module does not have.
        if (itemPosition >= Stored.Items)
            throw EEditorError(StaleEntryMessage("物品", itemPosition, Stored.Items));
        if (modifierPosition >= Stored.Modifiers)
            throw EEditorError(StaleEntryMessage("前缀", modifierPosition, Stored.Modifiers));
        SlotValue after =
            ProposedValue(Stored, State.Slots.Now(slotNumber), itemPosition, modifierPosition);
        // The field shows what the pick gives; a number the player typed there replaces it.
        const std::string typed = Window.AmountFieldText();
        if (MeasureOf(Stored, after.Item) != catalogue::Measure::None && typed != AmountShown)
            after = WithAmount(Stored, after, TypedAmount(Stored, after, typed));
        if (itemPosition >= 0)
            itemText = Window.List(ListId::Items).Get(itemPosition);
        if (modifierPosition >= 0)
            modifierText = Window.List(ListId::Modifiers).Get(modifierPosition);
        Change(slotNumber, after);
        ShowAmount(after);
    }
    Window.SetFieldText(FieldId::Slot, slotText);
    Window.SetFieldText(FieldId::Item, itemText);
    Window.SetFieldText(FieldId::Modifier, modifierText);
}

void EditorActions::Save() {
    // One save at a time in the folder, among editors, from the question to the write; not
    // while the confirmation is shown.
    std::optional<platform::SaveSession> session(std::in_place, State.SavePath);
    const platform::FileIdentity now = platform::IdentityOfFile(State.SavePath);
    const auto editable = [this](bool on) {
        Window.SetButtonEnabled(ButtonId::Modify, on);
        Window.SetButtonEnabled(ButtonId::Save, on);
        Editable = on;
    };
    editable(false);
    std::string backupElsewhere;
    try {
        // The new file is staged where the folder shows nothing, and the question below is
        // settled while the disk takes it; a failure waits for the question, as the write did.
        std::exception_ptr staging;
        try {
            // From the bytes as loaded each time, so that a second try writes the same.
            State.InventoryBlock = State.Slots.Encoded();
            savefile::WriteInventoryBlock(State.SaveImage, State.AnchorOffset,
                                          State.InventoryBlock);
            // `now` is the file decided on: one that changes during the write is left as it is.
            savefile::StageSaveImage(State.SaveImage, *session, &now);
        } catch (...) {
            staging = std::current_exception();
        }
        // The game may have saved again since the load, or another file may stand in its place:
        // the loaded image would replace it unseen. Asked before the save changes, so No leaves
        // all as is. The bytes decide, not the times: a file system with 2-second modification
        // times and no change time hides a rewrite, and a stick back under another device
        // number shows a change that is none.
        const bool sameBytes = savefile::IsFileAsLoaded(
            State.SavePath, State.SaveImage, State.AnchorOffset, State.Slots.FileBytes());
        const std::string link =
            State.LoadedFile.Link ? std::string() : platform::LinkTarget(State.SavePath);
        if ((!sameBytes || !link.empty()) &&
            !Window.AskYesNo(link.empty() ? std::string(ChangedOnDiskQuestion)
                                          : ReplacedByLinkQuestion(link))) {
            session.reset(); // the staged file goes
            editable(true);
            return;
        }
        if (staging)
            std::rethrow_exception(staging);
        backupElsewhere = session->Commit();
    } catch (...) {
        // The save on disk is still the old one: the edits, their marks and their history stay,
        // and Save can be pressed again once the cause is gone.
        editable(true);
        throw;
    }
    session.reset(); // the folder is free for other editors while the confirmation is shown
    Done.clear();    // the edits now belong to the file
    Undone.clear();
    // The image goes back to the system while the confirmation is shown.
    platform::ReleaseWhile(State.SaveImage, [&] {
        Window.ShowMessage(backupElsewhere.empty() ? std::string(SavedMessage)
                                                   : SavedWithOwnBackupMessage(backupElsewhere));
    });
}

void EditorActions::Undo() {
    Step(Done, Undone, &SlotEdit::Before);
}

void EditorActions::Redo() {
    Step(Undone, Done, &SlotEdit::After);
}

void EditorActions::Step(std::vector<SlotEdit>& from, std::vector<SlotEdit>& to,
                         SlotValue SlotEdit::*value) {
    if (from.empty())
        return;
    const SlotEdit edit = from.back();
    from.pop_back();
    to.push_back(edit);
    Restore(edit.Slot, edit.*value);
}

void EditorActions::CopySlot() {
    const int position = Window.SelectedPosition(ListId::Slots);
    if (position < 0)
        return;
    Copied = State.Slots.Now(position + 1);
    Window.SetClipboardText(platform::AnsiToUtf8(EntriesOf(*Copied)));
}

void EditorActions::PasteSlot() {
    EditSelected(Copied);
}

void EditorActions::EmptySlot() {
    EditSelected(SlotValue{});
}

void EditorActions::EditSelected(const std::optional<SlotValue>& value) {
    const int position = Window.SelectedPosition(ListId::Slots);
    if (!value || position < 0 || !Editable)
        return;
    Change(position + 1, *value);
    FollowSlot(*value);
    ShowFields(position, *value);
}

void EditorActions::ShowFields(int position, const SlotValue& value) {
    Window.SetFieldText(FieldId::Slot, Window.List(ListId::Slots).Get(position));
    Window.SetFieldText(FieldId::Item, EntryOrNumber(ListId::Items, value.Item));
    Window.SetFieldText(FieldId::Modifier, EntryOrNumber(ListId::Modifiers, value.Modifier));
    ShowAmount(value);
}

void EditorActions::ShowAmount(const SlotValue& value) {
    const catalogue::Measure measure = MeasureOf(Stored, value.Item);
    AmountShown = AmountText(Stored, value);
    Window.SetAmountField(AmountCaption(measure), AmountShown, measure != catalogue::Measure::None);
}

void EditorActions::Change(int slot, const SlotValue& after) {
    const SlotValue before = State.Slots.Now(slot);
    State.Slots.Set(slot, after);
    if (after == before) // a change that changes nothing leaves the history as it is
        return;
    Done.push_back({slot, before, after});
    Undone.clear();
    UpdateRow(slot);
}

std::string EditorActions::EntriesOf(const SlotValue& value) const {
    std::string entries = EntryOrNumber(ListId::Items, value.Item) + " / " +
                          EntryOrNumber(ListId::Modifiers, value.Modifier);
    const std::string amount = AmountText(Stored, value);
    if (!amount.empty())
        entries += platform::Utf8ToAnsi(std::string("，") +
                                        AmountCaption(MeasureOf(Stored, value.Item)) + " ") +
                   amount;
    return entries;
}

std::string EditorActions::EntryOrNumber(ListId list, int number) const {
    const platform::TStrings& entries = Window.List(list);
    return number < entries.Count() ? entries.Get(number) : IntToStr(number);
}

void EditorActions::Restore(int slot, const SlotValue& value) {
    State.Slots.Set(slot, value);
    UpdateRow(slot);
    Window.SelectPosition(ListId::Slots, slot - 1);
    SelectSlot(); // fails as selecting does for a number beyond its list, after the restore
}

SlotCells EditorActions::CellsOf(std::string number, const SlotValue& value) const {
    SlotCells cells;
    cells.Number = std::move(number);
    cells.Empty = value.Item == 0;
    if (cells.Empty) {
        cells.Item = platform::Utf8ToAnsi(EmptyCell);
        return cells;
    }
    cells.Item = EntryOrNumber(ListId::Items, value.Item);
    cells.Modifier = EntryOrNumber(ListId::Modifiers, value.Modifier);
    cells.Amount = AmountText(Stored, value);
    return cells;
}

void EditorActions::UpdateRow(int slot) {
    SlotRow row;
    row.Cells = CellsOf(IntToStr(slot), State.Slots.Now(slot));
    row.Contents = EntriesOf(State.Slots.Now(slot));
    if (State.Slots.Changed(slot))
        row.LoadedTip = platform::Utf8ToAnsi(LoadedTipPrefix) + EntriesOf(State.Slots.Loaded(slot));
    if (!State.Slots.ShownByGame(slot))
        row.HiddenNote = platform::Utf8ToAnsi(HiddenSlotNote(*State.Slots.Capacity()));
    Window.ShowSlotRow(slot - 1, row);
}

} // namespace editor
