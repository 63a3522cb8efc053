// A slot's amount or hit points as the game keeps them.
#pragma once

// A slot's amount or hit points as the game keeps them: what they are for an item, how they read
// and what a new item or another modifier gives, from what this load's data says of the items.
#include "catalogue/Assembly.h"
#include "savefile/SlotCodec.h"

#include <string>

namespace editor {

// The item's measure; none for an empty slot and for an item this load has no data for.
catalogue::Measure MeasureOf(const catalogue::StoredData& data, int item);
// The most the slot's item holds under its modifier; only where it has a measure.
int MaximumOf(const catalogue::StoredData& data, const savefile::SlotValue& value);
// What the slot holds, as the player counts it: a stored 0 is a full stack.
int ShownAmount(const catalogue::StoredData& data, const savefile::SlotValue& value);
// "18 / 50"; empty where the item has no measure.
std::string AmountText(const catalogue::StoredData& data, const savefile::SlotValue& value);
// The amount field's caption (UTF-8): "耐久" for hit points, "数量" otherwise.
const char* AmountCaption(catalogue::Measure measure);

// The slot given this item and this modifier (either -1: kept), as the game makes them: another
// item comes full (a stack stored as 0, a shield or horse with its hit points); a shield or horse
// given only another modifier keeps its damage, full staying full, at most the new maximum.
savefile::SlotValue ProposedValue(const catalogue::StoredData& data,
                                  const savefile::SlotValue& current, int item, int modifier);
// The slot holding `amount` (1 to its maximum) as the game stores it: a full stack as 0, with
// byte 5 of a stack as it was.
savefile::SlotValue WithAmount(const catalogue::StoredData& data, savefile::SlotValue value,
                               int amount);
// The amount the player typed: "N" or "N / maximum", N from 1 to the slot's maximum; raises
// EEditorError otherwise.
int TypedAmount(const catalogue::StoredData& data, const savefile::SlotValue& value,
                const std::string& typed);

} // namespace editor
