#pragma once

#include <QString>

#include <string>

namespace window::qt {

// The message loop's yield for the core: handles what is waiting and returns. It returns at
// once when it last ran the loop less than a few milliseconds ago, which keeps the window
// painted while costing almost nothing inside tight loops.
void ProcessMessages();
// Runs the loop on every call; for a test that must see each yield act.
void SetYieldThrottle(bool throttled);

// The application title by the platform's default rule, from the running executable; the
// program makes it the application's name at start.
QString DefaultTitle();
// The application's name, which titles the message boxes.
QString ApplicationTitle();

// Converts between the core's texts and the toolkit's.
QString FromAnsi(const std::string& text);
QString FromUtf8(const std::string& text);
std::string ToUtf8(const QString& text);

} // namespace window::qt
