// The Qt window's fonts.
#pragma once

#include "window/FormLayout.h"

#include <QFont>

namespace window::qt {

// Stand-ins for the window's fonts that draw Chinese on a machine set up by the build: the
// window's "MS Sans Serif" at 11 px, and "宋体" at the size of its kind.
QFont WindowFont();
QFont FontOf(layout::FontKind font);

// Where no installed font has Simplified Chinese, adds the fonts in the "fonts" folder of Qt's
// data path (the Linux download's own folder; elsewhere, none) for the application. Returns how
// many it added.
int AddOwnFontsWhereNoneHasChinese();

} // namespace window::qt
