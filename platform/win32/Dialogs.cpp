#include "platform/win32/Dialogs.h"

#include "platform/Errors.h"
#include "platform/win32/Application.h"

#include <commdlg.h>

#include <vector>

namespace platform::win32 {

namespace {
TOpenDialog::Answer& TestAnswer() {
    static TOpenDialog::Answer answer;
    return answer;
}
} // namespace

void ShowConfirmation(const std::string& text) {
    // Without an owner the box sits on the screen's centre; task-modal, it still holds every
    // window of the program until it is answered.
    MessageBoxW(nullptr, Wide(text).c_str(), ApplicationTitle().c_str(), MB_OK | MB_TASKMODAL);
}

void ShowErrorBox(HWND owner, const std::string& message) {
    MessageBoxW(owner, Wide(WithFullStop(message)).c_str(), ApplicationTitle().c_str(),
                MB_OK | MB_ICONSTOP);
}

bool AskQuestion(HWND owner, const std::string& question) {
    return MessageBoxW(owner, Wide(question).c_str(), ApplicationTitle().c_str(),
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1) == IDYES;
}

bool TOpenDialog::Execute(HWND owner) {
    if (TestAnswer()) {
        const std::optional<std::string> chosen = TestAnswer()(FileName);
        if (!chosen)
            return false;
        FileName = *chosen;
        return true;
    }
    // "description|pattern" becomes the system's "description\0pattern\0\0".
    std::wstring filter = Wide(Filter);
    for (wchar_t& c : filter)
        if (c == L'|')
            c = L'\0';
    filter.append(2, L'\0');
    std::vector<wchar_t> name(32768, L'\0');
    const std::wstring start = Wide(FileName);
    std::copy(start.begin(), start.begin() + std::min(start.size(), name.size() - 1), name.begin());
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    // No OFN_FILEMUSTEXIST: the name of a missing file is confirmed too, and the load reports it.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLESIZING;
    if (!GetOpenFileNameW(&dialog))
        return false;
    FileName = Utf8(name.data());
    return true;
}

void TOpenDialog::SetAnswerForTesting(Answer answer) {
    TestAnswer() = std::move(answer);
}

} // namespace platform::win32
