// Drives the editor of the Linux download on an X display from outside its system, as a player
// would with the mouse, and checks what it drew and wrote.
//   bundle_driver look OUT
//       waits for the loaded window and writes the item list's pixels to OUT;
//   bundle_driver edit SAVE COPY-BEFORE LOOK-WITHOUT-FONT
//       waits for the loaded window, fails where its item list looks as it did without the
//       editor's font (the Chinese drawn as boxes), then selects a slot, an item and a modifier,
//       modifies, saves, and fails unless SAVE holds the bytes Save must write for that edit of
//       COPY-BEFORE (a copy of SAVE made before the editor started) and SAVE.bak holds
//       COPY-BEFORE's bytes; then closes the confirmation;
//   bundle_driver gone
//       waits until no window of the editor's is shown, after the editor was ended: the next
//       look must not find a window that is on its way out.
// It waits for what it needs to see, never for a fixed time.
#include "Pixels.h"
#include "platform/Files.h"
#include "savefile/SaveImage.h"
#include "savefile/SlotCodec.h"
#include "window/FormLayout.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// X names its mouse buttons Button1 to Button5 as macros; the form's buttons have those names.
#undef Button1
#undef Button2
#undef Button3

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace layout = window::layout;

// The edit: list rows as clicked, each from the top of its list. The slot is the first that holds
// item 0 and modifier 0, so that the two lists, which follow the slot, stand at their tops. The
// rows' height is the editor's, which it fits to its font: the driver reads it off the screen.
constexpr int ItemRow = 7;
constexpr int ModifierRow = 3;

[[noreturn]] void Fail(const std::string& message) {
    throw std::runtime_error(message);
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        Fail("cannot write " + path);
}

template <typename Condition> bool WaitFor(Condition condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

class Display {
  public:
    Display() : X(XOpenDisplay(nullptr)) {
        if (X == nullptr)
            Fail("cannot open the display");
        // A window may go between a look and a request about it; Xlib's own handler would end
        // the program there.
        XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
        int event, error, major, minor;
        if (!XTestQueryExtension(X, &event, &error, &major, &minor))
            Fail("the display has no XTEST");
    }
    ~Display() { XCloseDisplay(X); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // The shown top-level windows of that name, or of any other name when `other`.
    std::vector<Window> TopLevels(const std::string& name, bool other = false) {
        std::vector<Window> found;
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(X, DefaultRootWindow(X), &root, &parent, &children, &count))
            return found;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(X, children[i], &attributes) ||
                attributes.map_state != IsViewable || attributes.override_redirect)
                continue;
            char* title = nullptr;
            const bool named = XFetchName(X, children[i], &title) && title != nullptr;
            const bool same = named && name == title;
            if (title != nullptr)
                XFree(title);
            if (named && same != other)
                found.push_back(children[i]);
        }
        if (children != nullptr)
            XFree(children);
        return found;
    }

    // The window's pixels in a rectangle of its client area, as 0xRRGGBB.
    std::vector<uint32_t> Grab(Window window, int left, int top, int width, int height) {
        XImage* image = XGetImage(X, window, left, top, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
        if (image == nullptr)
            Fail("cannot read the window's pixels");
        std::vector<uint32_t> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
        XDestroyImage(image);
        return pixels;
    }

    void Click(Window window, int x, int y) {
        int rootX, rootY;
        Window child;
        XTranslateCoordinates(X, window, DefaultRootWindow(X), x, y, &rootX, &rootY, &child);
        XTestFakeMotionEvent(X, DefaultScreen(X), rootX, rootY, CurrentTime);
        XTestFakeButtonEvent(X, 1, True, CurrentTime);
        XTestFakeButtonEvent(X, 1, False, CurrentTime);
        XSync(X, False);
    }

    // As a window manager's close button asks: a request the window takes whether or not it is
    // active yet, where a key would be dropped before the toolkit has made it so.
    void AskToClose(Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(X, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(X, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(X, window, False, NoEventMask, &event);
        XSync(X, False);
    }

  private:
    ::Display* X;
};

// The whole form as a picture, for a failure's report.
void WritePicture(Display& display, Window form, const std::string& path) {
    const int width = layout::ClientWidth, height = layout::ClientHeight;
    std::vector<uint8_t> bytes;
    const std::string header =
        "P6 " + std::to_string(width) + " " + std::to_string(height) + " 255\n";
    bytes.assign(header.begin(), header.end());
    for (uint32_t pixel : display.Grab(form, 0, 0, width, height))
        for (int shift : {16, 8, 0})
            bytes.push_back(static_cast<uint8_t>(pixel >> shift));
    WriteFile(path, bytes);
}

const layout::ControlSpec& ItemList() {
    return layout::Spec(layout::ControlId::ListBox1);
}

std::vector<uint32_t> GrabItemList(Display& display, Window form) {
    const layout::ControlSpec& list = ItemList();
    return display.Grab(form, list.Left, list.Top, list.Width, list.Height);
}

std::vector<uint32_t> GrabControl(Display& display, Window form, layout::ControlId id) {
    const layout::ControlSpec& control = layout::Spec(id);
    return display.Grab(form, control.Left, control.Top, control.Width, control.Height);
}

// The darkest pixel (the sum of its channels) of the middle of a button, where its caption is:
// an enabled button's caption is drawn darker than a disabled one's.
int DarkestOfCaption(Display& display, Window form, layout::ControlId id) {
    const layout::ControlSpec& button = layout::Spec(id);
    int darkest = 3 * 255;
    for (uint32_t pixel :
         display.Grab(form, button.Left + button.Width / 4, button.Top + button.Height / 4,
                      button.Width / 2, button.Height / 2))
        darkest = std::min(
            darkest, static_cast<int>((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF)));
    return darkest;
}

// The form, once its load has ended and been painted: Save drawn enabled and Load disabled (the
// load's last change of the window), the item list no longer one colour, and two looks at it
// alike.
Window LoadedForm(Display& display) {
    std::optional<Window> form;
    if (!WaitFor(
            [&] {
                const std::vector<Window> found = display.TopLevels(layout::WindowCaption);
                if (!found.empty())
                    form = found.front();
                return form.has_value();
            },
            60s))
        Fail("no window named Form1 appeared");
    using layout::ControlId;
    std::vector<uint32_t> last;
    const bool painted = WaitFor(
        [&] {
            if (DarkestOfCaption(display, *form, ControlId::Button3) + 96 >
                DarkestOfCaption(display, *form, ControlId::Button1))
                return false;
            std::vector<uint32_t> now = GrabItemList(display, *form);
            bool plain = true;
            for (uint32_t pixel : now)
                plain = plain && pixel == now.front();
            const bool settled = !plain && now == last;
            last = std::move(now);
            return settled;
        },
        60s);
    if (!painted) {
        WritePicture(display, *form, "not-painted.ppm");
        Fail("the load did not end with its lists painted; the window is in not-painted.ppm");
    }
    return *form;
}

std::vector<uint8_t> PixelBytes(const std::vector<uint32_t>& pixels) {
    std::vector<uint8_t> bytes(pixels.size() * sizeof(uint32_t));
    std::memcpy(bytes.data(), pixels.data(), bytes.size());
    return bytes;
}

// The save's inventory as loaded: the file, its block as it stands there, and the slots' values.
struct Loaded {
    platform::TMemoryStream Image;
    int32_t Anchor = 0;
    savefile::InventoryBlock Block{};
    savefile::SlotValues Values{};
    explicit Loaded(const std::string& path) {
        Anchor = savefile::FindInventoryAnchor(path, Image);
        savefile::ReadInventoryBlock(Image, Anchor, Block);
        Values = savefile::DecodeSlotValues(Block);
    }
};

int EmptySlotRow(const std::string& save, int shownRows) {
    const Loaded loaded(save);
    for (int slot = 2; slot <= shownRows; ++slot) { // slot 1 is selected before
        const savefile::SlotValue& value = loaded.Values[static_cast<size_t>(slot - 1)];
        if (value.Item == 0 && value.Modifier == 0)
            return slot - 1;
    }
    Fail(save + " has no slot holding item 0 and modifier 0 among the " +
         std::to_string(shownRows) + " the list shows");
}

// The bytes Save must write for the save whose copy before the edit is at `before`: the edited
// slot given the clicked item and modifier as the codec writes them, with no amount (the item is
// neither a shield nor a horse, in the demo and in the real module); every other byte, the rest
// of the block included, as it was.
std::vector<uint8_t> EditedImage(const std::string& before, int slotRow) {
    Loaded loaded(before);
    savefile::SlotValues values = loaded.Values;
    values[static_cast<size_t>(slotRow)] = {ItemRow, ModifierRow, 0};
    savefile::EncodeChangedSlots(loaded.Values, values, loaded.Block);
    savefile::WriteInventoryBlock(loaded.Image, loaded.Anchor, loaded.Block);
    return loaded.Image.Buffer();
}

// A click, and the wait until the control it changes is drawn anew.
void ClickAndSee(Display& display, Window form, int x, int y, layout::ControlId changes,
                 const std::string& what) {
    const std::vector<uint32_t> before = GrabControl(display, form, changes);
    display.Click(form, x, y);
    if (!WaitFor([&] { return GrabControl(display, form, changes) != before; }, 30s))
        Fail(what + " changed nothing in " + layout::Spec(changes).Name);
}

// A list's rows: where the first begins and how tall each is, which the editor sets from its
// font; read off the selected entry's band in a column right of any text.
struct Rows {
    int Top = 0, Height = 0;
    int Shown(const layout::ControlSpec& list) const { return (list.Height - Top) / Height; }
};
Rows RowsOf(Display& display, Window form, layout::ControlId id) {
    const layout::ControlSpec& list = layout::Spec(id);
    const std::vector<uint32_t> column =
        display.Grab(form, list.Left + list.Width - 22, list.Top, 1, list.Height);
    const uint32_t background = shared_test::CommonestColour(column);
    // The first run of another colour that is an entry's height, past the frame's lines.
    for (size_t at = 0; at < column.size();) {
        size_t end = at;
        while (end < column.size() && column[end] != background && column[end] == column[at])
            ++end;
        if (end - at >= static_cast<size_t>(layout::EntryHeight))
            return {static_cast<int>(at), static_cast<int>(end - at)};
        at = std::max(end, at + 1);
    }
    WritePicture(display, form, "no-selection.ppm");
    Fail(std::string("no selected entry shows in ") + list.Name +
         "; the window is in no-selection.ppm");
}

void ClickRow(Display& display, Window form, layout::ControlId id, const Rows& rows, int row,
              layout::ControlId changes) {
    const layout::ControlSpec& list = layout::Spec(id);
    ClickAndSee(display, form, list.Left + 20,
                list.Top + rows.Top + row * rows.Height + rows.Height / 2, changes,
                "a click on row " + std::to_string(row + 1) + " of " + list.Name);
}

void ClickButton(Display& display, Window form, layout::ControlId id, layout::ControlId changes) {
    const layout::ControlSpec& button = layout::Spec(id);
    ClickAndSee(display, form, button.Left + button.Width / 2, button.Top + button.Height / 2,
                changes, std::string("a click on ") + button.Name);
}

int Look(const std::string& out) {
    Display display;
    WriteFile(out, PixelBytes(GrabItemList(display, LoadedForm(display))));
    return 0;
}

int Edit(const std::string& save, const std::string& copyBefore, const std::string& lookWithout) {
    Display display;
    const Window form = LoadedForm(display);
    const std::vector<uint8_t> drawn = PixelBytes(GrabItemList(display, form));
    if (drawn == platform::ReadWholeFile(lookWithout))
        Fail("the item list looks as it does without the editor's font: its Chinese is not drawn");
    std::printf("the item list differs from its look without the editor's font\n");

    using layout::ControlId;
    // The lists' rows, each read off its selected entry where the list has no focus (whose frame
    // would cross the band): the first item and modifier after the load, and slot 1 once clicked
    // at the list's top, which every row height leaves in row 1, and the focus moved on.
    const Rows itemRows = RowsOf(display, form, ControlId::ListBox1);
    const Rows modifierRows = RowsOf(display, form, ControlId::ListBox3);
    const layout::ControlSpec& slotList = layout::Spec(ControlId::ListBox2);
    const layout::ControlSpec& itemList = layout::Spec(ControlId::ListBox1);
    ClickAndSee(display, form, slotList.Left + 20, slotList.Top + 5, ControlId::Edit1,
                "a click on slot 1");
    ClickAndSee(display, form, itemList.Left + 20, itemList.Top + 5, ControlId::ListBox2,
                "a click on the item list's top");
    const Rows slotRows = RowsOf(display, form, ControlId::ListBox2);
    const int slotRow = EmptySlotRow(copyBefore, slotRows.Shown(slotList));
    ClickRow(display, form, ControlId::ListBox2, slotRows, slotRow, ControlId::Edit1);
    ClickRow(display, form, ControlId::ListBox1, itemRows, ItemRow, ControlId::ListBox1);
    ClickRow(display, form, ControlId::ListBox3, modifierRows, ModifierRow, ControlId::ListBox3);
    ClickButton(display, form, ControlId::Button2, ControlId::Edit2);
    const std::vector<uint8_t> before = platform::ReadWholeFile(copyBefore);
    const layout::ControlSpec& button3 = layout::Spec(ControlId::Button3);
    display.Click(form, button3.Left + button3.Width / 2, button3.Top + button3.Height / 2);
    std::vector<Window> boxes;
    if (!WaitFor([&] { return !(boxes = display.TopLevels(layout::WindowCaption, true)).empty(); },
                 30s))
        Fail("no confirmation appeared after Save");

    const std::vector<uint8_t> expected = EditedImage(copyBefore, slotRow);
    if (expected == before)
        Fail("the edit changes nothing; choose other rows");
    if (platform::ReadWholeFile(save) != expected)
        Fail(save + " is not the save as it was with only slot " + std::to_string(slotRow + 1) +
             " rewritten, to item " + std::to_string(ItemRow) + " and modifier " +
             std::to_string(ModifierRow));
    if (platform::ReadWholeFile(save + ".bak") != before)
        Fail(save + ".bak differs from the save as it was before Save");
    std::printf(
        "saved byte for byte: only slot %d rewritten, holding item %d and modifier %d; the .bak "
        "holds the save as it was before Save\n",
        slotRow + 1, ItemRow, ModifierRow);
    display.AskToClose(boxes.front());
    if (!WaitFor([&] { return display.TopLevels(layout::WindowCaption, true).empty(); }, 30s))
        Fail("the confirmation did not close when asked to");
    return 0;
}

int Gone() {
    Display display;
    if (!WaitFor([&] { return display.TopLevels(layout::WindowCaption).empty(); }, 30s))
        Fail("the editor's window stayed after the editor ended");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        if (args.size() == 2 && args[0] == "look")
            return Look(args[1]);
        if (args.size() == 4 && args[0] == "edit")
            return Edit(args[1], args[2], args[3]);
        if (args.size() == 1 && args[0] == "gone")
            return Gone();
        std::fputs(
            "usage: bundle_driver look OUT | edit SAVE COPY-BEFORE LOOK-WITHOUT-FONT | gone\n",
            stderr);
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bundle_driver: %s\n", error.what());
        return 1;
    }
}
