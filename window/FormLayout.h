// The window's controls, places and sizes, the same for every toolkit.
#pragma once

#include "editor/EditorWindow.h"

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

// The window's fixed figures and its controls, the same for every toolkit, in pixels at 96 dpi.
namespace window::layout {

inline constexpr int FrameLeft = 209; // the outer frame's place and size
inline constexpr int FrameTop = 179;
inline constexpr int OuterWidth = 783;
inline constexpr int OuterHeight = 540;
inline constexpr int ClientWidth = 767; // inside the usual Windows borders
inline constexpr int ClientHeight = 501;
inline constexpr int HorizontalExtent = 500; // how far each list scrolls sideways
inline constexpr int EntryHeight = 13;
inline constexpr const char* WindowCaption = "Form1";
inline constexpr const char* OpenFilter = "存档|*.sav"; // description|pattern

enum class ControlKind {
    Label,   // a caption; takes no focus
    ListBox, // one selection, entry height EntryHeight
    Button,
    Field,       // a read-only edit field
    FindField,   // an edit field reached by the mouse and Ctrl+F, never by Tab
    NumberField, // an edit field the player types a number into, in the tab chain
    Table,       // the overview: rows of cells, one selection; it fills the window's right side
};

enum class FontKind {
    Window, // "MS Sans Serif", 11 px
    Song13, // "宋体", 13 px
    Song24, // "宋体", 24 px
};

// In the order the window declares them; finding and the amount, each with its caption, come
// last.
enum class ControlId {
    ListBox1,
    ListBox2,
    Button1,
    Button2,
    ListBox3,
    Edit1,
    Edit2,
    Edit3,
    Label1,
    Label2,
    Label3,
    Button3,
    Label4,
    Label5,
    Edit4,
    Label6,
    Edit5,
    ListView1,
};
inline constexpr size_t ControlCount = 18;

inline constexpr int NoTab = -1;

struct ControlSpec {
    ControlId Id;
    ControlKind Kind;
    const char* Name; // the object name
    const char* Caption;
    int Left, Top, Width, Height;
    FontKind Font;
    int TabIndex;      // -1: outside the tab chain
    bool ShownAtStart; // lists, the loading label, finding and the amount appear with a load
    bool AutoSize;     // sizes itself to its caption
};

// clang-format off
inline constexpr std::array<ControlSpec, ControlCount> Controls{{
    {ControlId::ListBox1, ControlKind::ListBox,   "ListBox1", "",         64,  16,  313, 401, FontKind::Song13, 0,     false, false},
    {ControlId::ListBox2, ControlKind::ListBox,   "ListBox2", "",         16,  16,  41,  401, FontKind::Window, 1,     false, false},
    {ControlId::Button1,  ControlKind::Button,    "Button1",  "载入存档", 648, 456, 113, 41,  FontKind::Window, 2,     true,  false},
    {ControlId::Button2,  ControlKind::Button,    "Button2",  "修改",     504, 448, 97,  49,  FontKind::Window, 3,     true,  false},
    {ControlId::ListBox3, ControlKind::ListBox,   "ListBox3", "",         384, 16,  193, 401, FontKind::Song13, 4,     false, false},
    {ControlId::Edit1,    ControlKind::Field,     "Edit1",    "",         88,  424, 385, 21,  FontKind::Window, 5,     true,  false},
    {ControlId::Edit2,    ControlKind::Field,     "Edit2",    "",         88,  448, 385, 21,  FontKind::Window, 6,     true,  false},
    {ControlId::Edit3,    ControlKind::Field,     "Edit3",    "",         88,  472, 385, 21,  FontKind::Window, 7,     true,  false},
    {ControlId::Label1,   ControlKind::Label,     "Label1",   "箱子号",   16,  424, 65,  25,  FontKind::Window, NoTab, true,  false},
    {ControlId::Label2,   ControlKind::Label,     "Label2",   "物品",     16,  448, 65,  25,  FontKind::Window, NoTab, true,  false},
    {ControlId::Label3,   ControlKind::Label,     "Label3",   "前缀",     16,  472, 65,  25,  FontKind::Window, NoTab, true,  false},
    {ControlId::Button3,  ControlKind::Button,    "Button3",  "保存存档", 640, 344, 121, 57,  FontKind::Window, 8,     true,  false},
    {ControlId::Label4,   ControlKind::Label,     "Label4",   "loading..",640, 256, 108, 24,  FontKind::Song24, NoTab, false, true},
    // Finding, in the free space right of the modifier list.
    {ControlId::Label5,   ControlKind::Label,     "Label5",   "查找",     592, 16,  65,  17,  FontKind::Window, NoTab, false, false},
    {ControlId::Edit4,    ControlKind::FindField, "Edit4",    "",         592, 36,  169, 21,  FontKind::Window, NoTab, false, false},
    // The selected slot's amount or hit points, under finding.
    {ControlId::Label6,   ControlKind::Label,     "Label6",   "数量",     592, 68,  65,  17,  FontKind::Window, NoTab, false, false},
    {ControlId::Edit5,    ControlKind::NumberField, "Edit5",  "",         592, 88,  169, 21,  FontKind::Window, 10,    false, false},
    // The overview, right of everything else; its place at the window's own size.
    {ControlId::ListView1, ControlKind::Table,    "ListView1", "",        775, 16,  510, 469, FontKind::Song13, 9,     false, false},
}};
// clang-format on

constexpr const ControlSpec& Spec(ControlId id) {
    return Controls[static_cast<size_t>(id)];
}

using editor::ButtonId;
using editor::FieldId;
using editor::ListId;

constexpr ControlId ControlOf(ListId list) {
    constexpr ControlId lists[] = {ControlId::ListBox1, ControlId::ListBox2, ControlId::ListBox3};
    return lists[static_cast<size_t>(list)];
}
// The list a control is, if it is one.
constexpr std::optional<ListId> ListOf(ControlId control) {
    for (ListId list : {ListId::Items, ListId::Slots, ListId::Modifiers})
        if (ControlOf(list) == control)
            return list;
    return std::nullopt;
}
constexpr ControlId ControlOf(ButtonId button) {
    constexpr ControlId buttons[] = {ControlId::Button1, ControlId::Button2, ControlId::Button3};
    return buttons[static_cast<size_t>(button)];
}
constexpr ControlId ControlOf(FieldId field) {
    constexpr ControlId fields[] = {ControlId::Edit1, ControlId::Edit2, ControlId::Edit3};
    return fields[static_cast<size_t>(field)];
}

// Each caption and the field it names.
inline constexpr std::pair<ControlId, ControlId> CaptionedFields[] = {
    {ControlId::Label1, ControlId::Edit1}, {ControlId::Label2, ControlId::Edit2},
    {ControlId::Label3, ControlId::Edit3}, {ControlId::Label5, ControlId::Edit4},
    {ControlId::Label6, ControlId::Edit5},
};
// The field a caption names, if it names one.
constexpr std::optional<ControlId> FieldCaptionedBy(ControlId label) {
    for (const auto& [caption, field] : CaptionedFields)
        if (caption == label)
            return field;
    return std::nullopt;
}

// What a screen reader calls the window and each control: a field by its caption, a list by
// what it lists, a button or a caption by its text.
inline constexpr const char* WindowAccessibleName = "存档物品编辑器";
constexpr const char* AccessibleName(ControlId control) {
    switch (control) {
    case ControlId::ListBox1:
        return "物品列表";
    case ControlId::ListBox2:
        return "箱子号列表";
    case ControlId::ListBox3:
        return "前缀列表";
    case ControlId::ListView1:
        return "背包一览";
    default:
        break;
    }
    for (const auto& [caption, field] : CaptionedFields)
        if (field == control)
            return Controls[static_cast<size_t>(caption)].Caption;
    return Controls[static_cast<size_t>(control)].Caption;
}

constexpr bool TableInIdOrder() {
    for (size_t i = 0; i < ControlCount; ++i)
        if (static_cast<size_t>(Controls[i].Id) != i)
            return false;
    return true;
}
static_assert(TableInIdOrder(), "Spec(id) reads the table by position");

template <typename Predicate> constexpr size_t CountControls(Predicate predicate) {
    size_t count = 0;
    for (const ControlSpec& control : Controls)
        if (predicate(control))
            ++count;
    return count;
}

inline constexpr size_t TabChainLength =
    CountControls([](const ControlSpec& control) { return control.TabIndex != NoTab; });

// The frame's width that shows the overview whole beside the other controls.
inline constexpr int WideOuterWidth = OuterWidth + 510 + 16;
// The overview's margin to the window's right and bottom edges.
inline constexpr int TableMargin = 16;

// The controls in the tab chain, in its order.
constexpr std::array<ControlId, TabChainLength> TabChain() {
    std::array<ControlId, TabChainLength> chain{};
    for (const ControlSpec& control : Controls)
        if (control.TabIndex != NoTab)
            chain[static_cast<size_t>(control.TabIndex)] = control.Id;
    return chain;
}

// The order for a toolkit that takes the tab order from the order of creation: the tab chain
// first, then the rest in table order.
constexpr std::array<ControlId, ControlCount> CreationOrder() {
    std::array<ControlId, ControlCount> order{};
    size_t next = 0;
    for (ControlId id : TabChain())
        order[next++] = id;
    for (const ControlSpec& control : Controls)
        if (control.TabIndex == NoTab)
            order[next++] = control.Id;
    return order;
}

// The controls whose font is 宋体: they are hidden at start and get it when the first of them
// appears, since finding the font costs more than showing the window.
inline constexpr size_t DeferredFontCount =
    CountControls([](const ControlSpec& control) { return control.Font != FontKind::Window; });
constexpr std::array<ControlId, DeferredFontCount> DeferredFontControls() {
    std::array<ControlId, DeferredFontCount> controls{};
    size_t next = 0;
    for (const ControlSpec& control : Controls)
        if (control.Font != FontKind::Window)
            controls[next++] = control.Id;
    return controls;
}

constexpr int FontPixels(FontKind font) {
    return font == FontKind::Song24 ? 24 : font == FontKind::Song13 ? 13 : 11;
}

} // namespace window::layout
