#include "window/win32/Dialogs.h"

#include "window/win32/Application.h"

#include <commdlg.h>

#include <vector>

namespace window::win32 {

BoxAnswer ShowBox(HWND owner, const ShownBox& box) {
    const UINT icon = box.Icon == BoxIcon::Stop       ? MB_ICONSTOP
                      : box.Icon == BoxIcon::Question ? MB_ICONQUESTION
                                                      : 0;
    const UINT buttons = box.Buttons.size() != 2  ? MB_OK
                         : box.DefaultButton == 1 ? MB_YESNO | MB_DEFBUTTON2
                                                  : MB_YESNO | MB_DEFBUTTON1;
    // Task-modal without an owner: it still holds every window of the program until answered.
    const UINT modality = owner == nullptr ? MB_TASKMODAL : 0;
    const int answer = MessageBoxW(owner, Wide(box.Text).c_str(), Wide(box.Title).c_str(),
                                   icon | buttons | modality);
    return answer == IDYES ? BoxAnswer::Yes : answer == IDNO ? BoxAnswer::No : BoxAnswer::Ok;
}

bool TOpenDialog::Execute(HWND owner, std::string& fileName) const {
    // "description|pattern" becomes the system's "description\0pattern\0\0".
    std::wstring filter = Wide(Filter);
    for (wchar_t& c : filter)
        if (c == L'|')
            c = L'\0';
    filter.append(2, L'\0');
    std::vector<wchar_t> name(32768, L'\0');
    const std::wstring start = Wide(fileName);
    std::copy(start.begin(),
              start.begin() + static_cast<std::ptrdiff_t>(std::min(start.size(), name.size() - 1)),
              name.begin());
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
    fileName = Utf8(name.data());
    return true;
}

} // namespace window::win32
