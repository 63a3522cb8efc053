// The demo game written to a folder: its module, name tables and save.
#include "demo/DemoGame.h"

#include "demo/SaveBuilder.h"

#include "catalogue/ItemKinds.h"
#include "savefile/SaveImage.h"

#include <algorithm>
#include <fstream>

namespace demo {

namespace fs = std::filesystem;

// Builds a small game folder in memory and writes it out: text tables generated from two static
// lists, and a binary save laid over seeded filler bytes. An entry's index in these lists is its
// item or modifier number in a slot pair, so inserting or reordering entries changes what
// DemoSlots and DemoWorn refer to. WriteDemoGame drives the whole run; within MakeDemoSave,
// PutSlots lays down the records before their hit points are filled in.
const std::vector<DemoItem>& DemoItems() {
    // The types: 1 horse, 2 one-handed, 3 two-handed, 4 polearm, 5 arrows, 7 shield, 8 bow,
    // 11 goods, 12 to 14 head, body and foot armour.
    static const std::vector<DemoItem> items = {
        {"itm_no_item", "无物品"},
        {"itm_long_sword", "长剑", 2},
        {"itm_round_shield", "圆盾", 7, 300},
        {"itm_bread", "面包", 11, 0, 50},
        {"itm_war_horse", "战马", 1, 150},
        {"itm_hunting_bow", "猎弓", 8},
        {"itm_arrows", "箭矢", 5, 0, 30},
        {"itm_iron_helmet", "铁盔", 12},
        {"itm_leather_armor", "皮甲", 13},
        {"itm_leather_boots", "皮靴", 14},
        {"itm_battle_axe", "战斧", 3},
        {"itm_long_spear", "长矛", 4},
        {"itm_gold_ring", "金戒指", 11},
        {"itm_dried_meat", "肉干", 11, 0, 50},
        {"itm_wine", "葡萄酒", 11, 0, 30},
        {"itm_ornate_ceremonial_two_handed_great_sword_of_the_old_kings",
         "古王的华丽仪式双手巨剑（名字很长，用来试横向滚动）", 3},
    };
    return items;
}

const std::vector<DemoItem>& DemoModifiers() {
    static const std::vector<DemoItem> modifiers = {
        {"imod_plain", "普通的 %s"},    {"imod_rusty", "生锈的 %s"},  {"imod_bent", "弯曲的 %s"},
        {"imod_fine", "精良的 %s"},     {"imod_sharp", "锋利的 %s"},  {"imod_heavy", "沉重的 %s"},
        {"imod_sturdy", "结实的 %s"},   {"imod_lordly", "王者的 %s"}, {"imod_fresh", "新鲜的 %s"},
        {"imod_spirited", "烈性的 %s"},
    };
    return modifiers;
}

// Item and modifier indexes, slot 1 first: {2, 6} is itm_round_shield with imod_sturdy. The {0, 0}
// in eighth place leaves an empty slot between filled ones.
std::vector<std::pair<int, int>> DemoSlots() {
    return {{1, 4}, {2, 6}, {3, 8}, {4, 9},  {5, 0},  {6, 0},  {7, 3},
            {0, 0}, {8, 0}, {9, 0}, {10, 5}, {11, 0}, {12, 7}, {15, 1}};
}

namespace {

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // Binary mode keeps the CR LF written in the tables, and the save's bytes, from being
    // translated on Windows. The string goes out by its length, so zero bytes in a save do not end
    // it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

catalogue::ItemKind KindOf(const DemoItem& item) {
    return {item.Type, item.HitPoints, item.MaxAmmo};
}

// The item's line of item_kinds1.txt: one mesh, then the 17 numbers the game writes.
std::string ItemLine(const DemoItem& item) {
    // Type, hit points and stack size stand at indexes 0, 10 and 14. KindOf passes on the same
    // three fields, so the hit points put in the save agree with this line.
    const int numbers[17] = {item.Type,    0, 10, 0, 1, 100, 0, 0, 0, 0, item.HitPoints, 90, 0, 100,
                             item.MaxAmmo, 0, 0};
    std::string line = std::string(" ") + item.Id + " " + item.Id + " " + item.Id + " 1  mesh 0 ";
    for (int number : numbers)
        line += " " + std::to_string(number);
    return line + "\r\n 0\r\n0\r\n\r\n";
}

// Shields and horses hold their hit points under their modifier, as the game gives them.
void PutHitPoints(uint8_t* records, const std::vector<std::pair<int, int>>& slots) {
    for (size_t k = 0; k < slots.size(); ++k) {
        const auto [item, modifier] = slots[k];
        // Empty slots and numbers beyond the item list have no kind to look up. For the rest, the
        // modifier must be a valid index into DemoModifiers.
        if (item <= 0 || static_cast<size_t>(item) >= DemoItems().size())
            continue;
        const catalogue::ItemKind kind = KindOf(DemoItems()[static_cast<size_t>(item)]);
        if (catalogue::MeasureOf(kind) != catalogue::Measure::HitPoints)
            continue;
        const char* identifier = DemoModifiers()[static_cast<size_t>(modifier)].Id;
        const int hitPoints = catalogue::MaximumOf(kind, catalogue::ModifierEffectOf(identifier));
        // Low byte first: a maximum of 300 (0x012C) puts 2C in byte 4 and 01 in byte 5.
        records[k * savefile::SlotSize + 4] = static_cast<uint8_t>(hitPoints & 0xFF);
        records[k * savefile::SlotSize + 5] = static_cast<uint8_t>(hitPoints >> 8);
    }
}

} // namespace

std::vector<std::pair<int, int>> DemoWorn() {
    return {{1, 4}, {2, 0}, {0, 0}, {0, 0}, {7, 0}, {8, 6}, {9, 0}, {0, 0}, {4, 5}, {3, 0}};
}

std::vector<uint8_t> MakeDemoSave(const std::vector<std::pair<int, int>>& slots) {
    auto bytes = BuildSave(DemoSaveSize, DemoAnchorOffset, 2024);
    PutSlots(bytes, DemoAnchorOffset, slots);
    uint8_t* block = bytes.data() + DemoAnchorOffset - savefile::AnchorLead;
    std::vector<std::pair<int, int>> inBlock(slots);
    // PutSlots ignores entries past SlotCount, but PutHitPoints goes through its whole list and
    // would write beyond the block. The min keeps a shorter list at its own length.
    inBlock.resize(std::min<size_t>(inBlock.size(), savefile::SlotCount));
    PutHitPoints(block, inBlock);
    // What the player wears, right after the block: records as the slots'.
    std::vector<uint8_t> worn(DemoSaveSize, 0);
    // An anchor offset equal to AnchorLead makes the records start at byte 0 of this scratch
    // buffer. PutSlots fills SlotCount records, empty ones included, so only the worn ones are
    // copied into the save.
    PutSlots(worn, savefile::AnchorLead, DemoWorn());
    std::copy_n(worn.begin(), DemoWorn().size() * savefile::SlotSize,
                block + savefile::InventoryBlockSize);
    PutHitPoints(block + savefile::InventoryBlockSize, DemoWorn());
    // The player's record before the block: 16 empty notes, and Inventory Management 1.
    uint8_t* record = block - 320;
    std::fill(record + 44, record + 44 + 6 * 4 + 16 * 13, uint8_t{0});
    // Has to follow the fill, which clears this byte. With DemoCapacity 36 it becomes (36 - 30) /
    // 6 = 1.
    record[44 + 4 + 2] = (DemoCapacity - 30) / 6; // skill 12: the low half of word 1's third byte
    return bytes;
}

void WriteDemoGame(const fs::path& folder, bool keepSave) {
    const std::string bom = "\xEF\xBB\xBF";
    std::string kinds = "itemsfile version 3\r\n" + std::to_string(DemoItems().size()) + "\r\n";
    std::string names = bom;
    for (const auto& item : DemoItems()) {
        kinds += ItemLine(item);
        names +=
            std::string(item.Id) + "|" + item.Name + "\r\n" + item.Id + "_pl|" + item.Name + "\r\n";
    }
    std::string modifierList, modifierNames = bom + "\r\n";
    for (const auto& modifier : DemoModifiers()) {
        modifierList += std::string(modifier.Id) + " " + modifier.Id + "_%s 1.000000 1.000000\r\n";
        modifierNames += std::string(modifier.Id) + "|" + modifier.Name + "\r\n";
    }
    Write(folder / "Data" / "item_modifiers.txt", modifierList);
    Write(folder / "Modules" / "Demo" / "item_kinds1.txt", kinds);
    Write(folder / "Modules" / "Demo" / "languages" / "cns" / "item_kinds.csv", names);
    Write(folder / "Modules" / "Demo" / "languages" / "cns" / "item_modifiers.csv", modifierNames);
    const fs::path savePath = folder / "Savegames" / "Demo" / "sg00.sav";
    // The data files have been rewritten by now; keepSave spares the save alone.
    if (keepSave && fs::exists(savePath))
        return;
    auto save = MakeDemoSave(DemoSlots());
    Write(savePath, std::string(save.begin(), save.end()));
}

} // namespace demo
