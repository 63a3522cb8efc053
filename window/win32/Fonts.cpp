// The Win32 window's fonts, with Chinese wherever the system has it.
#include "window/win32/Fonts.h"

#include "window/win32/Screen.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace window::win32 {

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

// Every scalable face, OpenType outlines as well as TrueType (wine lists those as device
// fonts); not the vertical "@" faces, not bitmaps.
int CALLBACK AddFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM faces) {
    if (font->lfFaceName[0] != L'@' && !(type & RASTER_FONTTYPE))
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

bool FaceCovers(const wchar_t* face) {
    return Covers({face, DEFAULT_CHARSET});
}

HFONT WindowFont() {
    // "MS Sans Serif" where its face has the captions' Chinese (or the system links a face
    // that has), else a face that has both them and the Latin letters.
    static const HFONT font = [] {
        HFONT sans = MakeFont({L"MS Sans Serif", DEFAULT_CHARSET},
                              layout::FontPixels(layout::FontKind::Window));
        if (FontCovers(sans, FontSample))
            return sans;
        DeleteObject(sans);
        return MakeFont(SongFace(), layout::FontPixels(layout::FontKind::Window));
    }();
    return font;
}

HFONT FontOf(layout::FontKind kind) {
    if (kind == layout::FontKind::Window)
        return WindowFont();
    static std::map<layout::FontKind, HFONT> fonts;
    HFONT& font = fonts[kind];
    if (font == nullptr)
        font = MakeFont(SongFace(), layout::FontPixels(kind));
    return font;
}

BoldFont::~BoldFont() {
    if (Bold != nullptr)
        DeleteObject(Bold);
}

HFONT BoldFont::Of(HFONT font) {
    if (font != MadeFrom || Bold == nullptr) {
        if (Bold != nullptr)
            DeleteObject(Bold);
        LOGFONTW face{};
        GetObjectW(font, sizeof face, &face);
        face.lfWeight = FW_BOLD;
        Bold = CreateFontIndirectW(&face);
        MadeFrom = font;
    }
    return Bold;
}

} // namespace window::win32
