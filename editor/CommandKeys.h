// The keys of the editor's commands, the same in every window.
#pragma once

#include "editor/EditorWindow.h"

#include <optional>

namespace editor {

// What a key runs, outside the find field.
enum class KeyCommand { Undo, Redo, CopySlot, PasteSlot, EmptySlot, Modify };

// Where a key acts: in every control of the window but the find field (whose own keys come first,
// and where the undo and redo keys act on its text), in the slot list alone, or in any list.
enum class KeyPlace { Window, SlotList, Lists };

inline constexpr char EnterKey = '\r';
inline constexpr char DeleteKey = '\x7F';

struct CommandKey {
    char Key; // an upper-case letter, EnterKey or DeleteKey
    bool Control, Shift;
    KeyPlace Place;
    KeyCommand Command;
};

inline constexpr CommandKey CommandKeys[] = {
    {'Z', true, false, KeyPlace::Window, KeyCommand::Undo},
    {'Y', true, false, KeyPlace::Window, KeyCommand::Redo},
    {'Z', true, true, KeyPlace::Window, KeyCommand::Redo},
    {'C', true, false, KeyPlace::SlotList, KeyCommand::CopySlot},
    {'V', true, false, KeyPlace::SlotList, KeyCommand::PasteSlot},
    {DeleteKey, false, false, KeyPlace::SlotList, KeyCommand::EmptySlot},
    {EnterKey, false, false, KeyPlace::Lists, KeyCommand::Modify},
};

// The command of a key pressed with these modifiers in a control outside the find field; `list`
// is the list it was pressed in, if it was one.
inline std::optional<KeyCommand> CommandOf(char key, bool control, bool shift, bool alt,
                                           std::optional<ListId> list) {
    if (alt)
        return std::nullopt;
    for (const CommandKey& row : CommandKeys) {
        const bool inPlace = row.Place == KeyPlace::Window ||
                             (row.Place == KeyPlace::SlotList && list == ListId::Slots) ||
                             (row.Place == KeyPlace::Lists && list.has_value());
        if (row.Key == key && row.Control == control && row.Shift == shift && inPlace)
            return row.Command;
    }
    return std::nullopt;
}

} // namespace editor
