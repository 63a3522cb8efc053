// The Qt window's fonts, with Chinese wherever the machine has it.
#include "window/qt/Fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QString>
#include <QStringList>

namespace window::qt {

QFont WindowFont() {
    QFont font;
    font.setFamilies({"MS Sans Serif", "Noto Sans CJK SC", "WenQuanYi Zen Hei",
                      "WenQuanYi Micro Hei", "DejaVu Sans"});
    font.setPixelSize(layout::FontPixels(layout::FontKind::Window));
    return font;
}

QFont FontOf(layout::FontKind kind) {
    if (kind == layout::FontKind::Window)
        return WindowFont();
    QFont font;
    font.setFamilies({QString::fromUtf8("宋体"), "SimSun", "Noto Serif CJK SC", "AR PL UMing CN",
                      "Noto Sans CJK SC", "WenQuanYi Micro Hei"});
    font.setPixelSize(layout::FontPixels(kind));
    return font;
}

int AddOwnFontsWhereNoneHasChinese() {
    if (!QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
        return 0;
    // The download's compiled-in qt.conf puts Qt's data path in the folder beside the editor.
    const QDir fonts(QLibraryInfo::path(QLibraryInfo::DataPath) + "/fonts");
    int added = 0;
    for (const QString& name :
         fonts.entryList({"*.ttf", "*.ttc", "*.otf"}, QDir::Files, QDir::Name))
        if (QFontDatabase::addApplicationFont(fonts.filePath(name)) >= 0)
            ++added;
    return added;
}

} // namespace window::qt
