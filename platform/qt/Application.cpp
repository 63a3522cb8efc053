#include "platform/qt/Application.h"

#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/Files.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace platform::qt {

namespace {
bool Throttled = true;
constexpr qint64 YieldIntervalMs = 8;
} // namespace

void ProcessMessages() {
    static QElapsedTimer sinceLastRun;
    static unsigned calls = 0;
    // The clock itself costs more than a step of the tightest loops: look at it every 64th call.
    if (Throttled &&
        (++calls % 64 != 0 || (sinceLastRun.isValid() && sinceLastRun.elapsed() < YieldIntervalMs)))
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    sinceLastRun.start();
}

void SetYieldThrottle(bool throttled) {
    Throttled = throttled;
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
    font.setPixelSize(pixelSize);
    return font;
}

QString FromAnsi(const std::string& text) {
    return QString::fromStdString(AnsiToUtf8(text));
}
QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}
std::string ToUtf8(const QString& text) {
    return text.toStdString();
}

} // namespace platform::qt
