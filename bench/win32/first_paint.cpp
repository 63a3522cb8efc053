// Time from the process's start to its window painted, for the editor's window or for a bare
// window of the same size: first_paint.exe editor|bare. Run it alternately (bench/win32/
// first_paint.sh) and compare medians from one run.
#include "platform/Ansi.h"
#include "window/win32/Unit1.h"

#include <cstdio>
#include <cstring>

#include <windows.h>

namespace {

double MillisecondsSinceStart() {
    FILETIME created, exited, kernel, user, now;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    GetSystemTimePreciseAsFileTime(&now);
    const auto ticks = [](FILETIME t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(ticks(now) - ticks(created)) / 10000.0;
}

// Handles messages until no window of the program waits to be painted.
void PaintAll() {
    MSG message;
    while (GetQueueStatus(QS_PAINT | QS_POSTMESSAGE) != 0 &&
           PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

LRESULT CALLBACK BareProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int main(int argc, char** argv) {
    const bool bare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
    if (bare) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &BareProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = L"Bare";
        RegisterClassW(&windowClass);
        HWND window = CreateWindowExW(0, L"Bare", L"Form1", WS_OVERLAPPEDWINDOW, 209, 179, 783, 540,
                                      nullptr, nullptr, windowClass.hInstance, nullptr);
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        PaintAll();
    } else {
        platform::InitialiseCodePage(); // as the program does before its window
        static TForm1 form("");         // no game data: the window as it starts
        form.Show();
        PaintAll();
    }
    std::printf("%s %.1f\n", bare ? "bare" : "editor", MillisecondsSinceStart());
    return 0;
}
