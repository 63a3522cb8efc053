// The Qt application set up for the editor.
#pragma once

#include "window/Colours.h"

#include <QColor>
#include <QString>

#include <string>

namespace window::qt {

// The application title by the platform's default rule, from the running executable; the
// program makes it the application's name at start.
QString DefaultTitle();
// The application's name, which titles the message boxes.
QString ApplicationTitle();

// Converts between the core's texts and the toolkit's.
QString FromAnsi(const std::string& text);
QString FromUtf8(const std::string& text);
std::string ToUtf8(const QString& text);
Colour ColourOf(const QColor& colour);
QColor QColourOf(Colour colour);

} // namespace window::qt
