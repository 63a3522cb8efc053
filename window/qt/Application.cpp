// The Qt application: its title, fonts and accessibility.
#include "window/qt/Application.h"

#include "platform/Ansi.h"
#include "platform/Files.h"
#include "window/MessageBoxes.h"

#include <QCoreApplication>

namespace window::qt {

QString DefaultTitle() {
    return QString::fromStdString(DefaultApplicationTitle(platform::ExecutablePath()));
}

// Reads back the name that RunProgram sets from DefaultTitle; until that is done, Qt answers with
// a name of its own making.
QString ApplicationTitle() {
    return QCoreApplication::applicationName();
}

// Goes by way of UTF-8, because fromStdString reads its bytes as such and would garble ANSI text
// handed to it directly.
QString FromAnsi(const std::string& text) {
    return QString::fromStdString(platform::AnsiToUtf8(text));
}
QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}
std::string ToUtf8(const QString& text) {
    return text.toStdString();
}
// The alpha is dropped here, so a colour that goes through Colour and back comes out opaque.
Colour ColourOf(const QColor& colour) {
    return {colour.red(), colour.green(), colour.blue()};
}
QColor QColourOf(Colour colour) {
    return QColor(colour.Red, colour.Green, colour.Blue);
}

} // namespace window::qt
