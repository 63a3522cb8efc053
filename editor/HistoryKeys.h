#pragma once

#include <optional>

namespace editor {

enum class HistoryCommand { Undo, Redo };

// The keys of undo and redo, each with Ctrl held, in every control but the find box, where they
// act on its text.
struct HistoryKey {
    char Letter;
    bool Shift;
    HistoryCommand Command;
};
inline constexpr HistoryKey HistoryKeys[] = {
    {'Z', false, HistoryCommand::Undo},
    {'Y', false, HistoryCommand::Redo},
    {'Z', true, HistoryCommand::Redo},
};

// The command of a letter key (upper case) pressed with these modifiers, if it has one.
inline std::optional<HistoryCommand> HistoryCommandOf(int letter, bool control, bool shift,
                                                      bool alt) {
    if (!control || alt)
        return std::nullopt;
    for (const HistoryKey& key : HistoryKeys)
        if (key.Letter == letter && key.Shift == shift)
            return key.Command;
    return std::nullopt;
}

} // namespace editor
