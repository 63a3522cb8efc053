#pragma once

#include "window/FormLayout.h"

#include <QFont>

namespace window::qt {

// Stand-ins for the window's fonts that draw Chinese on a machine set up by the build: the
// window's "MS Sans Serif" at 11 px, and "宋体" at the size of its kind.
QFont WindowFont();
QFont FontOf(layout::FontKind font);

} // namespace window::qt
