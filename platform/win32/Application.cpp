#include "platform/win32/Application.h"

#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Yield.h"
#include "platform/windows/Wide.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace platform::win32 {

namespace {
HWND MainWindow = nullptr;
KeyFilter Filter;
YieldThrottle Throttle;
} // namespace

std::wstring WideFromAnsi(const std::string& ansi) {
    return Wide(AnsiToUtf8(ansi));
}

std::string WindowText(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Utf8(text);
}

void SetMainWindow(HWND window, KeyFilter filter) {
    MainWindow = window;
    Filter = std::move(filter);
}

void Dispatch(MSG& message) {
    if (Filter && Filter(message))
        return;
    if (MainWindow != nullptr && IsDialogMessageW(MainWindow, &message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

int RunMessageLoop() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        Dispatch(message);
    return static_cast<int>(message.wParam);
}

void ProcessMessages() {
    if (!Throttle.Due())
        return;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam)); // for the main loop to see
            break;
        }
        Dispatch(message);
    }
    Throttle.Ran();
}

void SetYieldThrottle(bool throttled) {
    Throttle.SetThrottled(throttled);
}

std::wstring ApplicationTitle() {
    return Wide(DefaultApplicationTitle(ExecutablePath()));
}

int ScreenDpi() {
    static const int dpi = [] {
        HDC screen = GetDC(nullptr);
        const int value = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        return value > 0 ? value : 96;
    }();
    return dpi;
}

int Scale(int pixels) {
    return MulDiv(pixels, ScreenDpi(), 96);
}

namespace {

struct Face {
    std::wstring Name;
    BYTE Charset;
};

HFONT MakeFont(const Face& face, int pixels) {
    return CreateFontW(-Scale(pixels), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, face.Charset,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face.Name.c_str());
}

int CALLBACK AddFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM faces) {
    if (font->lfFaceName[0] != L'@' && (type & TRUETYPE_FONTTYPE))
        reinterpret_cast<std::vector<Face>*>(faces)->push_back({font->lfFaceName, font->lfCharSet});
    return 1;
}

bool Covers(const Face& face) {
    HFONT font = MakeFont(face, 13);
    const bool covers = FontCovers(font, FontSample);
    DeleteObject(font);
    return covers;
}

// The first face whose font has glyphs for all of the sample (the system may give a font of
// another face for a name it does not have): 宋体 under the names Windows knows it by, the other
// Chinese faces of a Windows, then any the system offers for GB2312, listed only when none of
// those has them. 宋体 itself where no face has.
Face ChooseSongFace() {
    for (const wchar_t* name : {L"\u5B8B\u4F53", L"SimSun", L"NSimSun", L"\u65B0\u5B8B\u4F53",
                                L"Microsoft YaHei", L"\u5FAE\u8F6F\u96C5\u9ED1", L"SimHei"})
        if (Covers({name, GB2312_CHARSET}))
            return {name, GB2312_CHARSET};
    std::vector<Face> offered;
    LOGFONTW wanted{};
    wanted.lfCharSet = GB2312_CHARSET;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, &AddFace, reinterpret_cast<LPARAM>(&offered), 0);
    ReleaseDC(nullptr, screen);
    for (const Face& face : offered)
        if (Covers(face))
            return face;
    return {L"\u5B8B\u4F53", GB2312_CHARSET};
}

const Face& SongFace() {
    static const Face face = ChooseSongFace();
    return face;
}

} // namespace

bool FontCovers(HFONT font, const wchar_t* text) {
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    const std::wstring sample = text;
    std::vector<WORD> glyphs(sample.size());
    const DWORD done = GetGlyphIndicesW(screen, sample.c_str(), static_cast<int>(sample.size()),
                                        glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return done == sample.size() &&
           std::find(glyphs.begin(), glyphs.end(), WORD{0xFFFF}) == glyphs.end();
}

HFONT WindowFont() {
    // "MS Sans Serif" where its face has the captions' Chinese (or the system links a face
    // that has), else a face that has both them and the Latin letters.
    static const HFONT font = [] {
        HFONT sans = MakeFont({L"MS Sans Serif", DEFAULT_CHARSET}, 11);
        if (FontCovers(sans, FontSample))
            return sans;
        DeleteObject(sans);
        return MakeFont(SongFace(), 11);
    }();
    return font;
}

HFONT SongFont(int pixels) {
    static std::map<int, HFONT> fonts;
    HFONT& font = fonts[pixels];
    if (font == nullptr)
        font = MakeFont(SongFace(), pixels);
    return font;
}

} // namespace platform::win32
