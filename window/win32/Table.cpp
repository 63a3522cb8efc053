// The overview in native controls.
#include "window/win32/Table.h"

#include "window/Colours.h"
#include "window/win32/Fonts.h"
#include "window/win32/Screen.h"
#include "window/win32/Texts.h"

#include <algorithm>
#include <string>
#include <utility>

namespace window::win32 {

namespace {

// Copies at most room - 1 characters and always ends them with a terminator, since room counts the
// terminator too: "abcdef" with a room of 4 gives "abc" and the terminator at index 3.
void CopyText(const std::wstring& text, wchar_t* into, int room) {
    // Tested before the subtraction below: a room of 0 would turn -1 into a huge size_t and lift
    // the limit.
    if (into == nullptr || room <= 0)
        return;
    const auto length = std::min(text.size(), static_cast<size_t>(room - 1));
    std::copy_n(text.data(), length, into);
    into[length] = L'\0';
}

} // namespace

// The window is made without WS_VISIBLE, so it stays hidden until shown. With LVS_OWNERDATA it
// stores no cell texts and asks for them through Notified.
TTable::TTable(HWND parent, int id, int left, int top, int width, int height)
    : Window(CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                             WS_CHILD | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL |
                                 LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
                             Scale(left), Scale(top), Scale(width), Scale(height), parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             GetModuleHandleW(nullptr), nullptr)) {
    // Passed as both mask and value, so only these three styles are touched. LVS_EX_INFOTIP is
    // what brings LVN_GETINFOTIPW.
    const DWORD extended = LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP | LVS_EX_DOUBLEBUFFER;
    SendMessageW(Window, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
    for (int column = 0; column < TableColumnCount; ++column) {
        std::wstring caption = Wide(TableColumns[column]);
        LVCOLUMNW spec{};
        spec.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        spec.pszText = caption.data();
        spec.cx = Scale(TableColumnWidths[column]);
        spec.iSubItem = column;
        SendMessageW(Window, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column),
                     reinterpret_cast<LPARAM>(&spec));
    }
    SystemColoursChanged();
    // The old value is put back rather than false, so a call made while Selecting is already set
    // leaves it set.
    const bool selecting = std::exchange(Selecting, true);
    SendMessageW(Window, LVM_SETITEMCOUNT, TableRowCount, LVSICF_NOSCROLL);
    Selecting = selecting;
}

void TTable::FitColumns() {
    RECT client{};
    GetClientRect(Window, &client);
    const int fixed = Scale(TableColumnWidths[0]) + Scale(TableColumnWidths[3]);
    const int own = Scale(TableColumnWidths[1]) + Scale(TableColumnWidths[2]);
    // The two name columns get what the outer two leave, but at least 80 scaled pixels, so a
    // narrow window cannot make their widths negative.
    const int names = std::max(static_cast<int>(client.right) - fixed, Scale(80));
    // Shares the width in the ratio of the table's own widths: with 400 to share and widths of 120
    // and 80, item is 400 * 120 / 200 = 240 and the other column gets 160. Taking the second as a
    // difference leaves no pixel lost to rounding.
    const int item = names * Scale(TableColumnWidths[1]) / std::max(own, 1);
    SendMessageW(Window, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(item, 0));
    SendMessageW(Window, LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(names - item, 0));
}

void TTable::SystemColoursChanged() {
    // The control keeps the colours it was last given, so they are sent again after each change of
    // the system's.
    SendMessageW(Window, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(GetSysColor(COLOR_WINDOW)));
    SendMessageW(Window, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(GetSysColor(COLOR_WINDOW)));
    SendMessageW(Window, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(GetSysColor(COLOR_WINDOWTEXT)));
}

// The search starts before the first row and gives -1 when no row is selected.
int TTable::SelectedRow() const {
    return static_cast<int>(
        SendMessageW(Window, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void TTable::SelectRow(int index) {
    // The control sends LVN_ITEMCHANGED while it handles the messages below, so the flag must be
    // set before them and restored after.
    const bool selecting = std::exchange(Selecting, true);
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED;
    // Item -1 means every row, and a zero state under the LVIS_SELECTED mask clears the selection.
    // An index that is not selectable therefore leaves no row selected.
    SendMessageW(Window, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(&state));
    if (Selectable(index)) {
        // The focus moves along with the selection, so the arrow keys go on from this row.
        state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(Window, LVM_SETITEMSTATE, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&state));
        SendMessageW(Window, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
    }
    Selecting = selecting;
}

void TTable::RowChanged(int index) {
    // A hidden table draws every row when shown: a load's hundred rows, each a call to the
    // system that wine sends on to its server, are left to that.
    if (IsWindowVisible(Window))
        SendMessageW(Window, LVM_REDRAWITEMS, static_cast<WPARAM>(index), index);
}

LRESULT TTable::CustomDraw(NMLVCUSTOMDRAW& draw) {
    const DWORD stage = draw.nmcd.dwDrawStage;
    // Without this answer the control would not send the stages for single rows.
    if (stage == CDDS_PREPAINT)
        return CDRF_NOTIFYITEMDRAW;
    const auto index = static_cast<int>(draw.nmcd.dwItemSpec);
    if (index < 0 || index >= TableRowCount)
        return CDRF_DODEFAULT;
    const TableRow& row = Row(index);
    if (stage == CDDS_ITEMPREPAINT) {
        const Colour background = SystemColour(COLOR_WINDOW), text = SystemColour(COLOR_WINDOWTEXT);
        if (row.Marked)
            draw.clrText = ColourRef(MarkColourOn(background, text));
        else if (row.Dimmed)
            draw.clrText = ColourRef(DimmedColourOn(background, text));
        // Only the row with the line under it asks for the stage after painting.
        LRESULT result = index == LineAfter() ? CDRF_NOTIFYPOSTPAINT : CDRF_DODEFAULT;
        if (row.Marked) {
            SelectObject(draw.nmcd.hdc,
                         Bold.Of(reinterpret_cast<HFONT>(SendMessageW(Window, WM_GETFONT, 0, 0))));
            // Tells the control that the font in the device context was changed.
            result |= CDRF_NEWFONT;
        }
        return result;
    }
    if (stage == CDDS_ITEMPOSTPAINT && index == LineAfter()) {
        // Where the slots the game shows end: a line in the text's colour under that row.
        RECT line{};
        // LVM_GETITEMRECT reads from left which part of the row is wanted, then overwrites the
        // whole rectangle.
        line.left = LVIR_BOUNDS;
        SendMessageW(Window, LVM_GETITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&line));
        // At 144 dpi Scale(2) is 3, so the line covers the row's lowest three pixels; it is never
        // thinner than two.
        line.top = line.bottom - std::max(2, Scale(2));
        FillRect(draw.nmcd.hdc, &line, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
    return CDRF_DODEFAULT;
}

LRESULT TTable::Notified(const NMHDR& header) {
    switch (header.code) {
    case LVN_GETDISPINFOW: {
        LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(header)).item;
        if ((item.mask & LVIF_TEXT) == 0 || item.iItem < 0 || item.iItem >= TableRowCount ||
            item.iSubItem < 0 || item.iSubItem >= TableColumnCount)
            return 0;
        // The text is copied into the control's buffer because the converted string ends with this
        // statement.
        CopyText(WideFromAnsi(Row(item.iItem).Cells[static_cast<size_t>(item.iSubItem)]),
                 item.pszText, item.cchTextMax);
        return 0;
    }
    case LVN_GETINFOTIPW: {
        auto& tip = reinterpret_cast<NMLVGETINFOTIPW&>(const_cast<NMHDR&>(header));
        if (tip.iItem >= 0 && tip.iItem < TableRowCount)
            CopyText(WideFromAnsi(Row(tip.iItem).Tip), tip.pszText, tip.cchTextMax);
        return 0;
    }
    case NM_CUSTOMDRAW:
        return CustomDraw(reinterpret_cast<NMLVCUSTOMDRAW&>(const_cast<NMHDR&>(header)));
    case LVN_ITEMCHANGED: {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        // Only a row going from unselected to selected counts: a change of focus alone, or a row
        // losing its selection, raises no click.
        if (!Selecting && (change.uChanged & LVIF_STATE) != 0 &&
            (change.uNewState & LVIS_SELECTED) != 0 && (change.uOldState & LVIS_SELECTED) == 0)
            Clicked();
        return 0;
    }
    default:
        return 0;
    }
}

} // namespace window::win32
