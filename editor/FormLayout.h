#pragma once

// The window's fixed figures, the same for every toolkit, in pixels at 96 dpi.
namespace editor::layout {

inline constexpr int FrameLeft = 209; // the outer frame's place and size
inline constexpr int FrameTop = 179;
inline constexpr int OuterWidth = 783;
inline constexpr int OuterHeight = 540;
inline constexpr int ClientWidth = 767; // inside the usual Windows borders
inline constexpr int ClientHeight = 501;
inline constexpr int HorizontalExtent = 500; // how far each list scrolls sideways
inline constexpr int EntryHeight = 13;

} // namespace editor::layout
