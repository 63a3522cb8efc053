#include "editor/EditorActions.h"

#include "catalogue/Assembly.h"
#include "platform/Convert.h"
#include "platform/Yield.h"

#include <new>

namespace editor {

using platform::IntToStr;
using platform::StrToInt;

TEditorActions::TEditorActions(EditorState& state, TEditorWindow& window)
    : State(state), Window(window) {
    platform::SetYieldHook([this] { Window.ProcessMessages(); });
}

TEditorActions::~TEditorActions() {
    platform::SetYieldHook(nullptr);
}

void TEditorActions::FormCreate() {
    State.SaveImage.Clear();
    Window.SetButtonEnabled(TButton::Modify, false);
    Window.SetButtonEnabled(TButton::Save, false);
    Window.SetListVisible(TList::Modifiers, false);
    Window.SetListVisible(TList::Slots, false);
    Window.SetListVisible(TList::Items, false);
    Window.SetLoadingLabelVisible(false);
}

void TEditorActions::Run(void (TEditorActions::*action)()) {
    if (Running)
        return; // a second action never starts on the state of a running one
    Running = true;
    try {
        (this->*action)();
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

bool TEditorActions::RequestClose() {
    if (!Running)
        return true;
    ClosePending = true;
    return false;
}

void TEditorActions::Load() {
    std::string fileName = State.SavePath;
    if (!Window.AskForFile(fileName))
        return;
    State.SavePath = fileName;
    State.AnchorOffset = savefile::FindInventoryAnchor(State.SavePath, State.SaveImage);
    Window.SetLoadingLabelVisible(true);
    savefile::ReadInventoryBlock(State.SaveImage, State.AnchorOffset, State.InventoryBlock);
    savefile::DecodeInventoryBlock(State.InventoryBlock, State.SlotItemTexts,
                                   State.SlotModifierTexts);
    platform::TStrings& slots = Window.List(TList::Slots);
    const auto result = catalogue::BuildCatalogues(
        State.SavePath, {Window.List(TList::Items), Window.List(TList::Modifiers), slots});
    if (result == catalogue::TBuildResult::Abandoned)
        return;

    slots.Clear();
    for (int i = 0; i < savefile::SlotCount; ++i)
        slots.Put(i, IntToStr(i + 1));

    Window.SetListVisible(TList::Slots, true);
    Window.SetListVisible(TList::Items, true);
    Window.SetListVisible(TList::Modifiers, true);
    Window.SetButtonEnabled(TButton::Modify, true);
    Window.SetButtonEnabled(TButton::Save, true);
    Window.SetButtonEnabled(TButton::Load, false);
    Window.SetLoadingLabelVisible(false);
    Window.SelectFirst(TList::Items);
    Window.SelectFirst(TList::Modifiers);
}

void TEditorActions::SelectSlot() {
    const int i = Window.SelectedPosition(TList::Slots);
    Window.SetBoxText(TBox::Slot, Window.List(TList::Slots).Get(i));
    const int n = StrToInt(State.SlotItemTexts[i + 1]);
    Window.SetBoxText(TBox::Item, Window.List(TList::Items).Get(n));
    const int m = StrToInt(State.SlotModifierTexts[i + 1]);
    Window.SetBoxText(TBox::Modifier, Window.List(TList::Modifiers).Get(m));
}

void TEditorActions::Modify() {
    std::string slotText, itemText, modifierText;
    const int slot = Window.SelectedPosition(TList::Slots);
    if (slot >= 0)
        slotText = Window.List(TList::Slots).Get(slot);
    const int p = Window.SelectedPosition(TList::Items);
    const int q = Window.SelectedPosition(TList::Modifiers);
    if (p >= 0 || q >= 0) {
        const int s = StrToInt(slotText); // fails when no slot is selected
        // A slot keeps only the low bits: refuse what would be saved as another item.
        if (p > MaxStorableItem)
            throw EEditorError("物品位置 " + IntToStr(p) + " 超出存档能保存的范围 (0 - " +
                               IntToStr(MaxStorableItem) + ")");
        if (q > MaxStorableModifier)
            throw EEditorError("前缀位置 " + IntToStr(q) + " 超出存档能保存的范围 (0 - " +
                               IntToStr(MaxStorableModifier) + ")");
        if (p >= 0) {
            itemText = Window.List(TList::Items).Get(p);
            State.SlotItemTexts[s] = IntToStr(p);
        }
        if (q >= 0) {
            State.SlotModifierTexts[s] = IntToStr(q);
            modifierText = Window.List(TList::Modifiers).Get(q);
        }
    }
    Window.SetBoxText(TBox::Slot, slotText);
    Window.SetBoxText(TBox::Item, itemText);
    Window.SetBoxText(TBox::Modifier, modifierText);
}

void TEditorActions::Save() {
    Window.SetButtonEnabled(TButton::Modify, false);
    Window.SetButtonEnabled(TButton::Save, false);
    savefile::EncodeInventoryBlock(State.SlotItemTexts, State.SlotModifierTexts,
                                   State.InventoryBlock);
    savefile::WriteInventoryBlock(State.SaveImage, State.AnchorOffset, State.InventoryBlock);
    savefile::SaveImageToFile(State.SaveImage, State.SavePath);
    savefile::ReleaseSaveImage(State.SaveImage);
    Window.ShowMessage(SavedMessage);
}

} // namespace editor
