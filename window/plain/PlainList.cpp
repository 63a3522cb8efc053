// A list box over plain data.
#include "window/plain/PlainList.h"

#include "platform/Ansi.h"
#include "platform/Clock.h"
#include "platform/Unicode.h"
#include "window/Colours.h"

#include <algorithm>

namespace window::plain {

void PlainList::SelectPosition(int index) {
    // An index outside the entries clears the selection.
    Selected = index >= 0 && index < Held.Count() ? index : -1;
}

void PlainList::SelectByUser(int index) {
    if (index < 0 || index >= Held.Count())
        return;
    Selected = index;
    Clicked();
}

void PlainList::MoveSelection(Move move) {
    const int last = Held.Count() - 1;
    if (last < 0)
        return;
    int next = Selected;
    switch (move) {
    case Move::Up:
        next = Selected < 0 ? 0 : std::max(0, Selected - 1);
        break;
    case Move::Down:
        next = Selected < 0 ? 0 : std::min(last, Selected + 1);
        break;
    case Move::Home:
        next = 0;
        break;
    case Move::End:
        next = last;
        break;
    }
    // A move that stays at either end runs no click event: with 5 entries, Down at 4 gives min(4,
    // 5) = 4.
    if (next != Selected)
        SelectByUser(next);
}

void PlainList::Typed(const std::string& utf8) {
    const int position = Held.TypeAhead(utf8, platform::Now());
    // A match goes through SelectByUser, so the click event runs even when it is the entry already
    // selected.
    if (position >= 0) // no entry: the selection stays
        SelectByUser(position);
}

std::vector<uint32_t> PlainList::Drawn(int index, int width) const {
    const bool selected = index == Selected;
    const bool marked = MarkTip(index) != nullptr;
    const auto pixel = [](Colour colour) {
        // Packs as 0xRRGGBB, the form of the class's constants: {0x33, 0x99, 0xFF} gives 0x3399FF.
        return static_cast<uint32_t>(colour.Red << 16 | colour.Green << 8 | colour.Blue);
    };
    const Colour background{0xFF, 0xFF, 0xFF}, text{0, 0, 0}; // its own colours
    // The first state that holds decides: selected before marked, marked before dimmed.
    const uint32_t ink = selected          ? HighlightedInk
                         : marked          ? pixel(MarkColourOn(background, text))
                         : IsDimmed(index) ? pixel(DimmedColourOn(background, text))
                                           : Ink;
    std::vector<uint32_t> row(static_cast<size_t>(width), selected ? Highlight : Background);
    // Counted in UTF-16 units, not bytes, so a common Chinese character counts once.
    const size_t characters = platform::Utf8ToUtf16(platform::AnsiToUtf8(Held.At(index))).size();
    // Cut at the row's end: at width 10, six characters ink 6 pixels, or all 10 when marked, since
    // 12 would overrun.
    std::fill_n(row.begin(), std::min(row.size(), characters * (marked ? 2 : 1)), ink);
    return row;
}

} // namespace window::plain
