/*
 * Runs pending Qt events during long work, no more often than a shared throttle allows, and
 * supplies the titles, fonts and string conversions used with Qt.
 */
#include "platform/qt/Application.h"

#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/Files.h"

#include "platform/Yield.h"

#include <QCoreApplication>

namespace platform::qt {

namespace {
YieldThrottle Throttle;
} // namespace

void ProcessMessages() {
    if (!Throttle.Due())
        return;
    // Event handlers run inside this call, so the caller's state may have changed when it returns.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    Throttle.Ran();
}

void SetYieldThrottle(bool throttled) {
    Throttle.SetThrottled(throttled);
}

QString DefaultTitle() {
    return QString::fromStdString(DefaultApplicationTitle(ExecutablePath()));
}

QString ApplicationTitle() {
    return QCoreApplication::applicationName();
}

QFont WindowFont() {
    QFont font;
    font.setFamilies({"MS Sans Serif", "Noto Sans CJK SC", "WenQuanYi Zen Hei", "DejaVu Sans"});
    font.setPixelSize(11);
    return font;
}

QFont SongFont(int pixelSize) {
    QFont font;
    font.setFamilies({QString::fromUtf8("宋体"), "SimSun", "Noto Serif CJK SC", "AR PL UMing CN",
                      "Noto Sans CJK SC"});
    // Must be above zero: Qt rejects other sizes with a warning.
    font.setPixelSize(pixelSize);
    return font;
}

QString FromAnsi(const std::string& text) {
    // fromStdString reads bytes as UTF-8, so unconverted ANSI text would garble its non-ASCII
    // characters.
    return QString::fromStdString(AnsiToUtf8(text));
}
QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}
std::string ToUtf8(const QString& text) {
    return text.toStdString();
}

} // namespace platform::qt
