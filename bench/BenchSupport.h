// The inputs the benchmarks share: synthetic modules, name tables and game folders.
#pragma once

// Inputs the benchmarks share.
#include "CopyTree.h"
#include "GameDataFolder.h"

#include <string>

namespace bench_support {

using shared_test::CopyTree;
using shared_test::GameDataFolder;

inline std::string SyntheticId(int i) {
    return "itm_item_" + std::to_string(i);
}

// An item list of `count` items itm_item_0, itm_item_1, ... in the game's form.
inline std::string SyntheticItemKinds(int count) {
    std::string kinds = "itemsfile version 3\r\n" + std::to_string(count) + "\r\n";
    for (int i = 0; i < count; ++i) {
        const std::string id = SyntheticId(i);
        kinds += " " + id + " " + id + " " + id + " 1 0 0\r\n 0\r\n0\r\n\r\n";
    }
    return kinds;
}

// Their name table: UTF-8 with a byte-order mark, a name line and a plural line per item.
inline std::string SyntheticNameTable(int count) {
    std::string names = "\xEF\xBB\xBF";
    for (int i = 0; i < count; ++i) {
        const std::string id = SyntheticId(i), name = "|物品 " + std::to_string(i) + "\r\n";
        names += id + name + id + "_pl" + name;
    }
    return names;
}

} // namespace bench_support
