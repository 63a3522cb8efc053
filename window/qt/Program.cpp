// The program's run in Qt.
#include "window/Program.h"
#include "window/StartArgument.h"
#include "window/qt/Application.h"
#include "window/qt/Fonts.h"
#include "window/qt/Unit1.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {
bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}
} // namespace

int window::RunProgram(int argc, char** argv, const std::string& gameFolder) {
    // Qt would abort with advice to reinstall; the one thing missing is a display.
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("QT_QPA_PLATFORM")) {
        std::fputs("Project1: the editor needs a graphical session, and none is set (DISPLAY, "
                   "WAYLAND_DISPLAY): start it from a desktop, or over 'ssh -X', or under "
                   "xvfb-run.\n",
                   stderr);
        return 1;
    }
    // A write past a file size limit then fails with an error the editor reports, instead of
    // ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication application(argc, argv);
    application.setApplicationName(qt::DefaultTitle());
    application.setApplicationDisplayName(QString("")); // the title bar reads "Form1" alone
    application.setWindowIcon(MainIcon());
    qt::AddOwnFontsWhereNoneHasChinese();
    TForm1 form(gameFolder);
    Form1 = &form;
    form.show();
    std::vector<std::string> arguments;
    for (const QString& argument : QCoreApplication::arguments())
        arguments.push_back(qt::ToUtf8(argument));
    if (const std::optional<std::string> save = SaveToOpen(arguments))
        form.LoadAtStart(*save);
    return application.exec();
}
