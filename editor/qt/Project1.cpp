#include "editor/qt/Unit1.h"
#include "platform/Ansi.h"
#include "platform/qt/Application.h"

#include <QApplication>

#include <csignal>

int main(int argc, char** argv) {
    // A write past a file size limit then fails with an error the editor reports, instead of
    // ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    platform::InitialiseCodePage();
    QApplication application(argc, argv);
    application.setApplicationName(platform::qt::DefaultTitle());
    application.setApplicationDisplayName(QString("")); // the title bar reads "Form1" alone
    application.setWindowIcon(MainIcon());
    TForm1 form;
    Form1 = &form;
    form.show();
    return application.exec();
}
