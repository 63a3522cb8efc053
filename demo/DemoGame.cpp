#include "demo/DemoGame.h"

#include "demo/SaveBuilder.h"

#include <fstream>

namespace demo {

namespace fs = std::filesystem;

const std::vector<DemoItem>& DemoItems() {
    static const std::vector<DemoItem> items = {
        {"itm_no_item", "无物品"},
        {"itm_long_sword", "长剑"},
        {"itm_round_shield", "圆盾"},
        {"itm_bread", "面包"},
        {"itm_war_horse", "战马"},
        {"itm_hunting_bow", "猎弓"},
        {"itm_arrows", "箭矢"},
        {"itm_iron_helmet", "铁盔"},
        {"itm_leather_armor", "皮甲"},
        {"itm_leather_boots", "皮靴"},
        {"itm_battle_axe", "战斧"},
        {"itm_long_spear", "长矛"},
        {"itm_gold_ring", "金戒指"},
        {"itm_dried_meat", "肉干"},
        {"itm_wine", "葡萄酒"},
        {"itm_ornate_ceremonial_two_handed_great_sword_of_the_old_kings",
         "古王的华丽仪式双手巨剑（名字很长，用来试横向滚动）"},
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

std::vector<std::pair<int, int>> DemoSlots() {
    return {{1, 4}, {2, 6}, {3, 8}, {4, 9},  {5, 0},  {6, 0},  {7, 3},
            {0, 0}, {8, 0}, {9, 0}, {10, 5}, {11, 0}, {12, 7}, {15, 1}};
}

std::vector<uint8_t> MakeDemoSave(const std::vector<std::pair<int, int>>& slots) {
    auto bytes = BuildSave(DemoSaveSize, DemoAnchorOffset, 2024);
    PutSlots(bytes, DemoAnchorOffset, slots);
    return bytes;
}

namespace {
void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}
} // namespace

void WriteDemoGame(const fs::path& folder, bool keepSave) {
    const std::string bom = "\xEF\xBB\xBF";
    std::string kinds = "itemsfile version 3\r\n" + std::to_string(DemoItems().size()) + "\r\n";
    std::string names = bom;
    for (const auto& item : DemoItems()) {
        kinds += std::string(" ") + item.Id + " " + item.Id + " " + item.Id +
                 " 1  0 0 0\r\n 0\r\n0\r\n\r\n";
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
    if (keepSave && fs::exists(savePath))
        return;
    auto save = MakeDemoSave(DemoSlots());
    Write(savePath, std::string(save.begin(), save.end()));
}

} // namespace demo
