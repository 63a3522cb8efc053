// The demo game that the editor starts on when no game is given, and the tests use.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace demo {

// A small game folder of our own: the modifier list, one module "Demo" with Chinese name tables
// and a save whose inventory holds a few items. Used for the first run and as a test fixture.
struct DemoItem {
    const char* Id;
    const char* Name; // UTF-8
    // For an item, the numbers of its line: type, hit points, the size of its stack.
    int Type = 0, HitPoints = 0, MaxAmmo = 0;
};
const std::vector<DemoItem>& DemoItems();
const std::vector<DemoItem>& DemoModifiers();

inline constexpr size_t DemoSaveSize = 65536;
inline constexpr size_t DemoAnchorOffset = 40000;

// The save's bytes: item and modifier per slot (item 0 = empty), the block at anchor - 856, each
// slot full as the game makes it (a shield or horse with its hit points, a stack stored as 0);
// before it a player record whose Inventory Management shows DemoCapacity slots.
inline constexpr int DemoCapacity = 36;
std::vector<uint8_t> MakeDemoSave(const std::vector<std::pair<int, int>>& slots);
std::vector<std::pair<int, int>> DemoSlots();
// What the player wears, the 10 records after the block: weapons 1 to 4, head, body, foot, hands,
// horse, food.
std::vector<std::pair<int, int>> DemoWorn();

// Writes the demo's data files; its save too, unless keepSave and a save is there already, so
// that an edit made in the last run survives.
void WriteDemoGame(const std::filesystem::path& folder, bool keepSave = false);

} // namespace demo
