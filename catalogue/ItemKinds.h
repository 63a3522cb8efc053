// What an item is beyond its name: its type, stack size and hit points.
#pragma once

// What the game's data says of an item beyond its name: its type, its hit points and its
// stack's size; and what a modifier does to them. A slot's amount or hit points mean what these
// say.
#include <string_view>

namespace catalogue {

// The types of the item line's flags (flags & 0xFF) that the editor tells apart.
enum class ItemType {
    Horse = 1,
    Arrows = 5,
    Bolts = 6,
    Shield = 7,
    Thrown = 10,
    Goods = 11,
    Bullets = 18,
};

struct ItemKind {
    int Type = 0; // flags & 0xFF; 0 where the line has no numbers to read
    int HitPoints = 0;
    int MaxAmmo = 0;
    bool operator==(const ItemKind&) const = default;
};

// What a slot's bytes 4 and 5 hold for an item: an amount (0 = a full stack), hit points, or
// nothing the player sees.
enum class Measure { None, Amount, HitPoints };

// An item line ends in 17 numbers, whatever its meshes before them: the flags 17th from the end,
// the hit points 7th, the max ammo 3rd.
ItemKind ReadItemKind(std::string_view line);

// What a modifier changes: a shield's or horse's hit points, or an ammunition stack's size.
struct ModifierEffect {
    int HitPoints = 0;
    bool LargeBag = false;
    bool operator==(const ModifierEffect&) const = default;
};
// By the modifier's identifier ("imod_battered"); none for the rest.
ModifierEffect ModifierEffectOf(std::string_view identifier);

Measure MeasureOf(const ItemKind& kind);
// The most a slot holds of the item under the modifier: a full stack, or full hit points; at
// least 1. Only for an item with a measure.
int MaximumOf(const ItemKind& kind, const ModifierEffect& modifier);

} // namespace catalogue
