// The test main for widget tests: one QApplication for the whole run.
#include "window/MessageBoxes.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    // Titled as the program is, whatever this test executable is called.
    QApplication::setApplicationName(
        QString::fromStdString(window::DefaultApplicationTitle("Project1")));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
