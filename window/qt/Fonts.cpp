#include "window/qt/Fonts.h"

#include <QString>
#include <QStringList>

namespace window::qt {

QFont WindowFont() {
    QFont font;
    font.setFamilies({"MS Sans Serif", "Noto Sans CJK SC", "WenQuanYi Zen Hei", "DejaVu Sans"});
    font.setPixelSize(layout::FontPixels(layout::FontKind::Window));
    return font;
}

QFont FontOf(layout::FontKind kind) {
    if (kind == layout::FontKind::Window)
        return WindowFont();
    QFont font;
    font.setFamilies({QString::fromUtf8("宋体"), "SimSun", "Noto Serif CJK SC", "AR PL UMing CN",
                      "Noto Sans CJK SC"});
    font.setPixelSize(layout::FontPixels(kind));
    return font;
}

} // namespace window::qt
