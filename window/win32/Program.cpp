// The program's run in Win32.
#include "window/Program.h"
#include "window/StartArgument.h"
#include "window/win32/MessageLoop.h"
#include "window/win32/Texts.h"
#include "window/win32/Unit1.h"

#include <shellapi.h>

int window::RunProgram(int, char**, const std::string& gameFolder) {
    TForm1 form(gameFolder, true);
    Form1 = &form;
    form.Show();
    // The arguments as the system has them, in UTF-16: argv holds them in the code page.
    int count = 0;
    std::vector<std::string> arguments;
    if (LPWSTR* given = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            arguments.push_back(win32::Utf8(given[i]));
        LocalFree(given);
    }
    if (const std::optional<std::string> save = SaveToOpen(arguments))
        form.LoadAtStart(*save);
    return win32::RunMessageLoop();
}
