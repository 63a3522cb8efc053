// The driver the shared scenarios run against, one for each window.
#pragma once

// The scenarios both windows share run against this driver; each toolkit's test program
// implements it once, through its real controls.
#include "Pixels.h"
#include "TestSupport.h"

#include "platform/Strings.h"
#include "window/Colours.h"
#include "window/DialogScript.h"
#include "window/FormLayout.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace window::layout {
// Failures name the control.
inline void PrintTo(ControlId id, std::ostream* out) {
    *out << Spec(id).Name;
}
} // namespace window::layout

namespace window_test {

using window::layout::ControlId;

enum class Key { Tab, Down, End, Home, Return, Escape, Delete, F3, C, F, V, Y, Z };
enum class Held { Nothing, Shift, Control, ControlShift };

// An entry as drawn on the screen: its pixels row by row, each 0xRRGGBB.
struct EntryImage {
    int Width = 0;
    std::vector<uint32_t> Pixels;
};

// The strongest contrast of any pixel with the image's background (its commonest colour): that
// of the text's core, past the anti-aliased edges.
inline double TextContrast(const std::vector<uint32_t>& pixels) {
    const uint32_t background = shared_test::CommonestColour(pixels);
    const auto colour = [](uint32_t pixel) {
        return window::Colour{static_cast<int>(pixel >> 16 & 0xFF),
                              static_cast<int>(pixel >> 8 & 0xFF), static_cast<int>(pixel & 0xFF)};
    };
    double strongest = 1;
    for (uint32_t pixel : pixels)
        strongest = std::max(strongest, window::Contrast(colour(pixel), colour(background)));
    return strongest;
}

struct Place {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const Place&) const = default;
};

class WindowDriver {
  public:
    virtual ~WindowDriver() = default;
    // Creates the window over the game folder and shows it.
    virtual void Open(const std::string& gameFolder) = 0;
    // The title bar's close button.
    virtual void Close() = 0;
    virtual bool IsOpen() = 0;
    virtual std::string Title() = 0;
    // The application title, which titles the boxes.
    virtual std::string ApplicationTitle() = 0;

    // Pixels on this screen for pixels at 96 dpi.
    virtual int Scaled(int pixels) = 0;
    // In the window's client area, in this screen's pixels.
    virtual Place PlaceOf(ControlId control) = 0;
    virtual bool Visible(ControlId control) = 0;
    virtual bool Enabled(ControlId control) = 0;
    virtual std::string Text(ControlId control) = 0; // a caption or a box's text, UTF-8
    virtual void SetText(ControlId box, const std::string& text) = 0; // by program

    virtual void Click(ControlId button) = 0; // the mouse
    virtual void ClickEntry(ControlId list, int index) = 0;
    virtual void Focus(ControlId control) = 0;
    virtual std::optional<ControlId> Focused() = 0;
    virtual void Press(ControlId target, Key key, Held held = Held::Nothing) = 0;
    virtual void Type(ControlId target, const std::string& utf8) = 0;
    // Runs step from the message loop's next turn, such as one that an action yields to.
    virtual void AtNextTurn(std::function<void()> step) = 0;

    virtual const platform::TStrings& Entries(ControlId list) = 0;
    virtual std::string EntryShown(ControlId list, int index) = 0; // UTF-8, as drawn
    // The entry's first pixels from its left end, far enough for a slot number; for the overview,
    // its row's.
    virtual EntryImage DrawnEntry(ControlId list, int index) = 0;
    // How far a control's font reaches with the catalogues' tallest characters (箭马gy), and the
    // room the control gives a line: a list's row, a field's text, a caption. 0 where the window
    // draws no text of its own.
    virtual int InkHeight(ControlId control) = 0;
    virtual int LineRoom(ControlId control) = 0;
    // The desktop's colours of a window's background and text, as a light or a dark theme sets
    // them, until the next call; the desktop's own come back with the driver. False where the
    // window takes no colours from the desktop.
    virtual bool SetThemeColours(uint32_t background, uint32_t text) = 0;
    // A field's text as drawn: the pixels inside its frame, in its first half.
    virtual std::vector<uint32_t> DrawnFieldText(ControlId field) = 0;
    // The tip shown while the mouse rests on the entry, UTF-8; empty when it shows none.
    virtual std::string TipOver(ControlId list, int index) = 0;
    virtual int Selected(ControlId list) = 0; // a list's, or the overview's row
    // The overview's row as shown, a text (UTF-8) a column.
    virtual std::vector<std::string> Cells(int row) = 0;
    virtual void Select(ControlId list, int index) = 0; // by program
    virtual bool NothingFound() = 0;                    // the find field's no-match state
    virtual std::string ClipboardText() = 0;            // UTF-8
    // Files dragged over the window and let go, as the system's drop brings them; only where the
    // window accepts them, as the system would. AcceptsDrop: whether it would, now.
    virtual void Drop(const std::vector<std::string>& paths) = 0;
    virtual bool AcceptsDrop() = 0;
    // As the program does with the save it was started with, once the window is shown.
    virtual void StartWith(const std::string& save) = 0;
};

// Each toolkit's test program defines it.
std::unique_ptr<WindowDriver> MakeWindowDriver();

// A window over a demo game, its dialogs answered by a script.
class WindowTest : public ::testing::Test {
  protected:
    testing_support::TempDir Game;
    std::string Save = Game / "Savegames/Demo/sg00.sav";
    // Reset by a test that lets the system show its dialogs.
    std::optional<window::DialogScript> Script{std::in_place};
    window::DialogScript& Dialogs = *Script;
    std::unique_ptr<WindowDriver> Window = MakeWindowDriver();

    void SetUp() override;
    void TearDown() override { Window.reset(); }
    void Load(const std::string& path) {
        Dialogs.ChooseFile(path);
        Window->Click(ControlId::Button1);
    }
    std::vector<std::string> FieldTexts() {
        return {Window->Text(ControlId::Edit1), Window->Text(ControlId::Edit2),
                Window->Text(ControlId::Edit3)};
    }
    std::string Shown(ControlId list, int index) { return Window->EntryShown(list, index); }
    // The window's game folder given the real game's data and module Base, with a writable copy
    // of its save `name` (sg00.sav ...): the save's path.
    std::string RealSave(const std::string& name);
    // The demo save loaded, slot 3 given item 5 (so marked), and slot 1 selected: the mark shows
    // as drawn apart from the selection.
    void LoadWithSlot3ChangedAndSlot1Selected() {
        Load(Save);
        Window->ClickEntry(ControlId::ListBox2, 2);
        Window->ClickEntry(ControlId::ListBox1, 5);
        Window->Click(ControlId::Button2);
        Window->ClickEntry(ControlId::ListBox2, 0);
    }
};

} // namespace window_test
