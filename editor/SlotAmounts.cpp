// A slot's amount or hit points: what a new item gets, how they read and are typed.
#include "editor/SlotAmounts.h"

#include "editor/EditorError.h"
#include "editor/Messages.h"
#include "platform/Ansi.h"

#include <algorithm>
#include <charconv>

namespace editor {

using catalogue::Measure;
using savefile::SlotValue;

namespace {

// The pointer refers into the caller's data and is good only while that table stands. Item 0, a
// negative number and one past the table give null, which the functions below turn into no measure
// and a maximum of 0.
const catalogue::ItemKind* KindOf(const catalogue::StoredData& data, int item) {
    if (item <= 0 || static_cast<size_t>(item) >= data.ItemKinds.size())
        return nullptr;
    return &data.ItemKinds[static_cast<size_t>(item)];
}

// Modifier 0 is looked up like any other, unlike item 0; a negative number or one past the table
// gets a default effect.
catalogue::ModifierEffect EffectOf(const catalogue::StoredData& data, int modifier) {
    if (modifier < 0 || static_cast<size_t>(modifier) >= data.ModifierEffects.size())
        return {};
    return data.ModifierEffects[static_cast<size_t>(modifier)];
}

// A stack keeps its amount in byte 4 alone; byte 5 is not the player's.
constexpr int StackByte = 0xFF;

} // namespace

Measure MeasureOf(const catalogue::StoredData& data, int item) {
    const catalogue::ItemKind* kind = KindOf(data, item);
    return kind == nullptr ? Measure::None : catalogue::MeasureOf(*kind);
}

int MaximumOf(const catalogue::StoredData& data, const SlotValue& value) {
    const catalogue::ItemKind* kind = KindOf(data, value.Item);
    return kind == nullptr ? 0 : catalogue::MaximumOf(*kind, EffectOf(data, value.Modifier));
}

int ShownAmount(const catalogue::StoredData& data, const SlotValue& value) {
    switch (MeasureOf(data, value.Item)) {
    case Measure::Amount: {
        // Byte 5 is masked off before the test for 0: an Amount of 0x0312 reads as 18, and 0x0300
        // reads as a full stack.
        const int stored = value.Amount & StackByte;
        return stored == 0 ? MaximumOf(data, value) : stored;
    }
    case Measure::HitPoints:
        // Hit points use the whole value, and a 0 here stays 0 instead of meaning full.
        return value.Amount;
    case Measure::None:
        break;
    }
    return 0;
}

std::string AmountText(const catalogue::StoredData& data, const SlotValue& value) {
    if (MeasureOf(data, value.Item) == Measure::None)
        return {};
    return std::to_string(ShownAmount(data, value)) + " / " +
           std::to_string(MaximumOf(data, value));
}

const char* AmountCaption(Measure measure) {
    return measure == Measure::HitPoints ? "耐久" : "数量";
}

SlotValue ProposedValue(const catalogue::StoredData& data, const SlotValue& current, int item,
                        int modifier) {
    SlotValue proposed = current;
    // Item 0 is a choice like any other and empties the slot; only a negative number keeps what is
    // there.
    if (item >= 0)
        proposed.Item = item;
    if (modifier >= 0)
        proposed.Modifier = modifier;
    const Measure measure = MeasureOf(data, proposed.Item);
    if (proposed.Item != current.Item) {
        // The maximum comes from the proposed value, so a modifier chosen together with the item
        // already counts. The whole Amount is replaced, byte 5 included.
        proposed.Amount = measure == Measure::HitPoints ? MaximumOf(data, proposed) : 0;
        return proposed;
    }
    if (proposed.Modifier != current.Modifier && measure == Measure::HitPoints) {
        // If the maximum falls from 100 to 80, 100 becomes 80, 90 is cut to 80 and 50 stays. If it
        // rises to 120, 100 becomes 120 but 90 stays 90.
        const int wasFull = MaximumOf(data, current), full = MaximumOf(data, proposed);
        proposed.Amount = current.Amount >= wasFull ? full : std::min(current.Amount, full);
    }
    return proposed;
}

SlotValue WithAmount(const catalogue::StoredData& data, SlotValue value, int amount) {
    if (MeasureOf(data, value.Item) == Measure::HitPoints) {
        value.Amount = amount;
    } else {
        // With a maximum of 50, an Amount of 0x0312 becomes 0x0314 for 20 and 0x0300 for 50. The
        // range is not checked here; TypedAmount does that for typed text.
        const int stored = amount == MaximumOf(data, value) ? 0 : amount;
        value.Amount = (value.Amount & ~StackByte) | stored;
    }
    return value;
}

int TypedAmount(const catalogue::StoredData& data, const SlotValue& value,
                const std::string& typed) {
    const int most = MaximumOf(data, value);
    // "N", or "N / most" as the field shows it.
    std::string_view text = platform::TrimAnsi(typed);
    // The tail must name this slot's own maximum: at 50, "18 / 50" leaves "18", while "18 / 40"
    // keeps its tail and is refused below.
    const std::string ofMost = " / " + std::to_string(most);
    if (text.size() > ofMost.size() && text.substr(text.size() - ofMost.size()) == ofMost)
        text = platform::TrimAnsi(text.substr(0, text.size() - ofMost.size()));
    int amount = 0;
    // Parsing stops at the first character that is no digit, so the end is compared too: "18x"
    // would otherwise pass as 18. A number too large for an int comes back as an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || amount < 1 ||
        amount > most)
        throw EEditorError(
            AmountRangeMessage(AmountCaption(MeasureOf(data, value.Item)), most, typed));
    return amount;
}

} // namespace editor
