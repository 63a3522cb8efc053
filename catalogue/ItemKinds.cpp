// An item's kind read from its line of item_kinds1.txt.
#include "catalogue/ItemKinds.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

namespace catalogue {

namespace {

constexpr size_t NumberCount = 17;
constexpr size_t FlagsFromEnd = 17, HitPointsFromEnd = 7, MaxAmmoFromEnd = 3;
// A slot keeps an amount in byte 4 alone, and hit points in bytes 4 and 5.
constexpr int MaxStoredAmount = 0xFF;
constexpr int MaxStoredHitPoints = 0xFFFF;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The line's last 17 words, the last first; fewer where the line has fewer. No heap: a module's
// item list has up to hundreds of thousands of lines.
struct LastWords {
    std::array<std::string_view, NumberCount> Words;
    size_t Count = 0;
};
LastWords LastWordsOf(std::string_view line) {
    LastWords last;
    size_t end = line.size();
    while (last.Count < NumberCount) {
        while (end > 0 && IsBlank(line[end - 1]))
            --end;
        if (end == 0)
            break;
        size_t start = end;
        while (start > 0 && !IsBlank(line[start - 1]))
            --start;
        last.Words[last.Count++] = line.substr(start, end - start);
        end = start;
    }
    return last;
}

bool ReadNumber(std::string_view word, uint64_t& number) {
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    return error == std::errc() && end == word.data() + word.size();
}

int Clamped(uint64_t number, int most) {
    return static_cast<int>(std::min<uint64_t>(number, static_cast<uint64_t>(most)));
}

bool IsAmmunition(int type) {
    for (ItemType ammunition :
         {ItemType::Arrows, ItemType::Bolts, ItemType::Thrown, ItemType::Bullets})
        if (type == static_cast<int>(ammunition))
            return true;
    return false;
}

} // namespace

ItemKind ReadItemKind(std::string_view line) {
    const LastWords last = LastWordsOf(line);
    const auto& words = last.Words;
    uint64_t flags = 0, hitPoints = 0, maxAmmo = 0;
    if (last.Count < NumberCount || !ReadNumber(words[FlagsFromEnd - 1], flags) ||
        !ReadNumber(words[HitPointsFromEnd - 1], hitPoints) ||
        !ReadNumber(words[MaxAmmoFromEnd - 1], maxAmmo))
        return {};
    return {static_cast<int>(flags & 0xFF), Clamped(hitPoints, MaxStoredHitPoints),
            Clamped(maxAmmo, MaxStoredHitPoints)};
}

ModifierEffect ModifierEffectOf(std::string_view identifier) {
    // The game's own figures, which no data file holds.
    struct Known {
        std::string_view Identifier;
        ModifierEffect Effect;
    };
    static constexpr std::array<Known, 7> known{{
        {"imod_cracked", {-56, false}},
        {"imod_battered", {-26, false}},
        {"imod_thick", {47, false}},
        {"imod_reinforced", {83, false}},
        {"imod_heavy", {10, false}},
        {"imod_stubborn", {5, false}},
        {"imod_large_bag", {0, true}},
    }};
    for (const Known& modifier : known)
        if (modifier.Identifier == identifier)
            return modifier.Effect;
    return {};
}

Measure MeasureOf(const ItemKind& kind) {
    if (kind.Type == static_cast<int>(ItemType::Shield) ||
        kind.Type == static_cast<int>(ItemType::Horse))
        return Measure::HitPoints;
    // Grain is goods without the food flag, and is used up like food: goods with a stack size.
    if (IsAmmunition(kind.Type) ||
        (kind.Type == static_cast<int>(ItemType::Goods) && kind.MaxAmmo > 0))
        return Measure::Amount;
    return Measure::None;
}

int MaximumOf(const ItemKind& kind, const ModifierEffect& modifier) {
    if (MeasureOf(kind) == Measure::HitPoints)
        return std::clamp(kind.HitPoints + modifier.HitPoints, 1, MaxStoredHitPoints);
    int most = kind.MaxAmmo;
    if (modifier.LargeBag && IsAmmunition(kind.Type))
        most += std::max(1, (kind.MaxAmmo * 13 + 50) / 100); // about 13 %: 30 arrows become 34
    return std::clamp(most, 1, MaxStoredAmount);
}

} // namespace catalogue
