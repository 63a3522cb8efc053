/*
 * Sets the code page, creates and shows the window, and returns the message loop's result.
 */
#include "editor/win32/Unit1.h"
#include "platform/Ansi.h"
#include "platform/win32/Application.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    platform::InitialiseCodePage();
    // With true, destroying the window posts the quit message.
    TForm1 form(catalogue::ExecutableFolder(), true);
    Form1 = &form;
    form.Show();
    return platform::win32::RunMessageLoop();
}
