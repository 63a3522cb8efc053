// The Win32 message loop, the program's and the yield's.
#include "window/win32/MessageLoop.h"

namespace window::win32 {

namespace {
// Both are set together by SetMainWindow and read by Dispatch, so each loop follows the same
// routing.
HWND MainWindow = nullptr;
KeyFilter Filter;
} // namespace

void SetMainWindow(HWND window, KeyFilter filter) {
    MainWindow = window;
    Filter = std::move(filter);
}

void Dispatch(MSG& message) {
    // The filter goes first, since IsDialogMessageW would otherwise take Enter and the like as
    // dialog keys.
    if (Filter && Filter(message))
        return;
    if (MainWindow != nullptr && IsDialogMessageW(MainWindow, &message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

int RunMessageLoop() {
    MSG message;
    // GetMessageW gives 0 for WM_QUIT but -1 for an error, and either ends the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        Dispatch(message);
    return static_cast<int>(message.wParam);
}

void HandleWaitingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // PM_REMOVE has already taken the quit off the queue, so unless it is posted again
        // RunMessageLoop would wait on.
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam)); // for the main loop to see
            break;
        }
        Dispatch(message);
    }
}

void HandleInputAndPaint() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT | PM_QS_PAINT))
        Dispatch(message);
}

} // namespace window::win32
