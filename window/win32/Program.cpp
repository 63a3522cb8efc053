#include "window/Program.h"
#include "catalogue/Locations.h"
#include "window/win32/Application.h"
#include "window/win32/Unit1.h"

int window::RunProgram(int, char**) {
    TForm1 form(catalogue::ExecutableFolder(), true);
    Form1 = &form;
    form.Show();
    return win32::RunMessageLoop();
}
