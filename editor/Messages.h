// The texts the editor shows the user.
#pragma once

#include <string>

// What the actions say to the user (UTF-8): the confirmation of Save, the questions before it,
// and the tip of a changed slot.
namespace editor {

inline constexpr const char* SavedMessage = "ok保存成功,请关闭修改器进行游戏";
// The confirmation where another user's .bak, which this user may not replace, stands beside the
// save: the old save went to a backup of the user's own.
inline std::string SavedWithOwnBackupMessage(const std::string& backup) {
    return std::string(SavedMessage) +
           "\n旁边的 .bak 是另一个用户的文件，无法替换：原存档保留为 \"" + backup + "\"";
}
inline constexpr const char* LoadedTipPrefix = "载入时：";
inline constexpr const char* ChangedOnDiskQuestion =
    "存档文件在载入后已被改动。仍要用载入时的内容覆盖它吗？（原文件会保留为 .bak）";
// The save's name, a file at the load, is a symbolic link now: Yes writes where it points.
inline std::string ReplacedByLinkQuestion(const std::string& target) {
    return "存档文件在载入后已被换成一个链接，指向 \"" + target +
           "\"。仍要把载入时的内容写到链接所指的文件吗？（该文件会保留为 .bak）";
}

// Modify of an entry that an abandoned load of another module left past this load's own.
inline std::string StaleEntryMessage(const char* kind, int position, int stored) {
    return std::string(kind) + "位置 " + std::to_string(position) + " 不属于本次载入的模组 (它的" +
           kind + "列表共 " + std::to_string(stored) + " 项)";
}

// An amount the field does not take; ends where the error display adds no full stop.
inline std::string AmountRangeMessage(const char* caption, int most, const std::string& typed) {
    return std::string(caption) + "应为 1 到 " + std::to_string(most) + " 之间的整数 (输入的是 \"" +
           typed + "\")";
}
// Said of a slot beyond the backpack's capacity, in its tip and to a screen reader.
inline std::string HiddenSlotNote(int capacity) {
    return "游戏中不显示此格 (背包容量 " + std::to_string(capacity) + " 格)";
}

// The overview's cell of an empty record, and what the player wears each record after the block
// as, in their order.
inline constexpr const char* EmptyCell = "（空）";
inline constexpr const char* WornPlaces[] = {"武器 1", "武器 2", "武器 3", "武器 4", "头部",
                                             "身体",   "脚部",   "手部",   "坐骑",   "食物"};

// A drop onto the window of anything but one save; each ends where the error display adds no
// full stop.
inline std::string DropOneSaveMessage(size_t dropped) {
    return "一次只能拖入一个存档文件 (拖入了 " + std::to_string(dropped) + " 个)";
}
inline std::string DroppedFolderMessage(const std::string& folder) {
    return "不能载入文件夹 \"" + folder + "\"";
}

} // namespace editor
