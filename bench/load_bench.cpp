// End-to-end load in the real window (offscreen), for the real Large module and synthetic
// modules of 20,000, 100,000 and 620,000 items, and saves of 16 MiB, 64 MiB and 1 GiB: time from
// the confirmed file dialog to the loaded state, the longest gap between ticks of a 5 ms timer
// meanwhile (how long the window went unpainted), the process's peak memory, the time of a find
// keystroke, and a Save's time to its confirmation beside its floor (write, flush and rename of
// as many bytes) and its longest gap. Each case runs in a process of its own. Then the time from
// program start to the first painted window, beside a bare Qt window and one that shows the
// editor's captions at start (its labels' and its buttons'), all started the same way.
//   load_bench [GAMEDATA-FOLDER [--display]]   (--display: the first paints on $DISPLAY)
#include "BenchSupport.h"
#include "FormAccess.h"
#include "catalogue/Locations.h"
#include "demo/DemoGame.h"
#include "demo/SaveBuilder.h"
#include "platform/Ansi.h"
#include "savefile/SaveImage.h"
#include "window/DialogScript.h"
#include "window/qt/Application.h"
#include "window/qt/Fonts.h"
#include "window/qt/ListBox.h"
#include "window/qt/Unit1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <map>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

using window::layout::ControlId;

double Ms(qint64 nanoseconds) {
    return double(nanoseconds) / 1e6;
}

template <typename Widget = QWidget> Widget* ControlOf(TForm1& form, ControlId id) {
    return static_cast<Widget*>(form.findChild<QWidget*>(window::layout::Spec(id).Name));
}

// The synthetic save of each case: 16 MiB, but for the cases of large saves ("64m", "1g"), which
// take the module of 20,000 items. The real module takes a real save.
size_t SaveSizeOf(const std::string& which) {
    return which == "1g" ? size_t{1} << 30 : which == "64m" ? size_t{64} << 20 : size_t{16} << 20;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string BigSave(size_t size) {
    const auto bytes = demo::BuildSave(size, size / 2, 3);
    return {bytes.begin(), bytes.end()};
}

int SyntheticItems(const std::string& which) {
    return which == "620k" ? 620000 : which == "100k" ? 100000 : 20000;
}

// The median of the rounds' times, in milliseconds.
double MedianMs(std::vector<qint64> rounds) {
    std::sort(rounds.begin(), rounds.end());
    return Ms(rounds[rounds.size() / 2]);
}

// The floor of a Save: the same bytes written to a new file in the save's folder, flushed, and
// renamed over a file there; on a disk with nothing else to write, the median of three (one
// for the gigabyte).
double SaveFloorMs(const fs::path& save) {
    const std::string bytes = [&] {
        std::ifstream file(save, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), {});
    }();
    const fs::path staged = save.parent_path() / "floor.new", target = save.parent_path() / "floor";
    std::vector<qint64> rounds;
    const int times = bytes.size() > (256u << 20) ? 1 : 3;
    for (int round = 0; round < times; ++round) {
        WriteFile(target, "x");
        ::sync();
        QElapsedTimer clock;
        clock.start();
        const int fd = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (size_t done = 0; fd >= 0 && done < bytes.size();) {
            const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (wrote <= 0)
                break;
            done += static_cast<size_t>(wrote);
        }
        ::fsync(fd);
        ::close(fd);
        ::rename(staged.c_str(), target.c_str());
        rounds.push_back(clock.nsecsElapsed());
        fs::remove(target);
    }
    return MedianMs(rounds);
}

// The floor of a load: the files it opens (the save, both identifier lists, both name tables)
// read whole into new memory and searched once with memchr, which is as little as a load can do
// with them. The median of three, the files in the page cache as they are for the load.
const void* volatile Sink; // keeps the floor's memchr from being left out

double LoadFloorMs(const fs::path& root, const fs::path& save) {
    const std::string game = (root / "").string(),
                      module = catalogue::ModuleNameFromSavePath(save.string());
    std::vector<std::string> paths = {save.string(),
                                      catalogue::ItemIdentifierListPath(game, module),
                                      catalogue::ModifierIdentifierListPath(game)};
    for (const auto& table : {catalogue::FindItemNameTable(game, module),
                              catalogue::FindModifierNameTable(game, module)})
        if (table)
            paths.push_back(*table);
    std::vector<qint64> rounds;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer clock;
        clock.start();
        for (const std::string& path : paths) {
            const int fd = ::open(path.c_str(), O_RDONLY);
            struct stat info {};
            if (fd < 0 || ::fstat(fd, &info) != 0) {
                if (fd >= 0)
                    ::close(fd);
                continue;
            }
            // Fresh pages, as a load's buffer is: memory used again would leave out the faults
            // every load pays.
            const auto size = static_cast<size_t>(info.st_size);
            void* mapped = ::mmap(nullptr, size + 1, PROT_READ | PROT_WRITE,
                                  MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (mapped == MAP_FAILED) {
                ::close(fd);
                continue;
            }
            auto* bytes = static_cast<char*>(mapped);
            size_t done = 0;
            while (done < size) {
                const ssize_t got = ::read(fd, bytes + done, size - done);
                if (got <= 0)
                    break;
                done += static_cast<size_t>(got);
            }
            ::close(fd);
            Sink = std::memchr(bytes, 0xFF, done);
            ::munmap(mapped, size + 1);
        }
        rounds.push_back(clock.nsecsElapsed());
    }
    return MedianMs(rounds);
}

// A game folder with the real Large module, or a synthetic one.
fs::path LayOut(const fs::path& root, const std::string& which, const fs::path& gamedata) {
    const fs::path module = root / "Modules" / "M", save = root / "Savegames" / "M" / "sg00.sav";
    if (which == "real") {
        fs::create_directories(save.parent_path());
        fs::copy(gamedata / "Savegames" / "Base" / "sg00.sav", save);
        fs::permissions(save, fs::perms::owner_write, fs::perm_options::add);
        bench_support::CopyTree(gamedata / "Modules" / "Large", module);
        fs::create_directories(root / "Data");
        fs::copy(gamedata / "Data" / "item_modifiers.txt", root / "Data" / "item_modifiers.txt");
    } else {
        WriteFile(save, BigSave(SaveSizeOf(which)));
        const int items = SyntheticItems(which);
        WriteFile(module / "item_kinds1.txt", bench_support::SyntheticItemKinds(items));
        WriteFile(module / "languages" / "cns" / "item_kinds.csv",
                  bench_support::SyntheticNameTable(items));
        demo::WriteDemoGame(root); // for its Data/item_modifiers.txt
        fs::copy(root / "Modules" / "Demo" / "languages" / "cns" / "item_modifiers.csv",
                 module / "languages" / "cns" / "item_modifiers.csv");
    }
    return save;
}

// One keystroke in the find field: the longest of a few, the search starting after the selection.
double FindKeystrokeMs(TForm1& form, const QString& text) {
    qint64 longest = 0;
    for (int i = 0; i < 5; ++i) {
        ControlOf<window::qt::TListBox>(form, ControlId::ListBox1)->SelectPosition(0);
        ControlOf<QLineEdit>(form, ControlId::Edit4)->setText(text);
        QElapsedTimer clock;
        clock.start();
        window::FormAccess::Find(form).KeyPressed(window::FindKey::Enter);
        longest = std::max(longest, clock.nsecsElapsed());
    }
    return Ms(longest);
}

// Runs the window's loop for a while, as it runs while a player looks.
void Settle(int milliseconds) {
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The longest step between two ticks.
qint64 LongestGap(const std::vector<qint64>& ticks) {
    qint64 longest = 0;
    for (size_t i = 1; i < ticks.size(); ++i)
        longest = std::max(longest, ticks[i] - ticks[i - 1]);
    return longest;
}

struct SaveTimes {
    double Ms = 0, FloorMs = 0, LongestGapMs = 0;
    bool Saved = false;
};

// Slot 1 given item 5, then Save, answered as a player would: its time beside its floor, and its
// longest gap between the timer's ticks.
SaveTimes TimeSave(TForm1& form, window::DialogScript& dialogs, QTimer& timer, QElapsedTimer& clock,
                   std::vector<qint64>& ticks, const fs::path& save) {
    ControlOf<window::qt::TListBox>(form, ControlId::ListBox2)->SelectPosition(0);
    ControlOf<window::qt::TListBox>(form, ControlId::ListBox1)->SelectPosition(5);
    form.Button2Click();
    // The player sees the change before pressing Save: its paint is not the Save's.
    Settle(100);
    ::sync(); // what the load's set-up wrote is on the disk, as it is for the floor
    ticks.assign(1, clock.nsecsElapsed());
    timer.start();
    QElapsedTimer saving;
    saving.start();
    SaveTimes times;
    dialogs.OnBox = [&] { times.Ms = Ms(saving.nsecsElapsed()); }; // Save to its confirmation
    form.Button3Click();
    dialogs.OnBox = nullptr;
    ticks.push_back(clock.nsecsElapsed());
    timer.stop();
    times.LongestGapMs = Ms(LongestGap(ticks));
    times.Saved = dialogs.Boxes.size() == 1 && fs::exists(save.string() + ".bak");
    times.FloorMs = SaveFloorMs(save);
    return times;
}

int RunCase(const std::string& which, const fs::path& gamedata, int argc, char** argv) {
    const fs::path root =
        fs::temp_directory_path() / ("load-bench-" + which + "-" + std::to_string(::getpid()));
    const fs::path save = LayOut(root, which, gamedata);
    // What the set-up freed goes back to the system: a player's editor has no such memory to
    // reuse, its pages already mapped, for the save it reads.
    ::malloc_trim(0);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TForm1 form((root / "").string());
    form.show();
    // As a player finds the window when pressing Load: painted, with what waited for its first
    // paint (the code page, the Chinese fonts) done.
    Settle(200);

    QElapsedTimer clock;
    std::vector<qint64> ticks;
    // The loading label shows once the anchor scan has returned: ticks before it belong to the
    // scan, the one step allowed to hold the window.
    qint64 labelShown = -1;
    struct ShowWatch : QObject {
        std::function<void()> OnShow;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Show)
                OnShow();
            return false;
        }
    } watch;
    watch.OnShow = [&] {
        if (labelShown < 0)
            labelShown = clock.nsecsElapsed();
    };
    ControlOf(form, ControlId::Label4)->installEventFilter(&watch);
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] { ticks.push_back(clock.nsecsElapsed()); });

    window::DialogScript dialogs; // answers the file dialog
    dialogs.ChooseFile(save.string());
    timer.start();
    clock.start();
    ticks.push_back(0);
    form.Button1Click();
    const qint64 loaded = clock.nsecsElapsed();
    ticks.push_back(loaded);
    timer.stop();

    const qint64 longestGap = LongestGap(ticks);
    // The anchor scan alone, for the one gap the window is allowed; after the load, which finds
    // the process's memory as a player's first load does.
    platform::TMemoryStream image;
    QElapsedTimer scan;
    scan.start();
    savefile::FindInventoryAnchor(save.string(), image);
    const double scanMs = Ms(scan.nsecsElapsed());
    image.Clear();

    qint64 longestOutsideScan = 0;
    for (size_t i = 1; i < ticks.size(); ++i)
        if (ticks[i - 1] >= labelShown)
            longestOutsideScan = std::max(longestOutsideScan, ticks[i] - ticks[i - 1]);
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const bool ok = !ControlOf(form, ControlId::Button1)->isEnabled() &&
                    ControlOf(form, ControlId::ListBox1)->isVisible();

    // The find field indexes the list from the message loop after the load; then the first
    // keystroke, one that matches near the end, and one that matches nothing and so looks at
    // every entry.
    QElapsedTimer idle;
    idle.start();
    timer.start();
    ticks.assign(1, clock.nsecsElapsed());
    while (!window::FormAccess::IndexReady(form))
        QApplication::processEvents(QEventLoop::AllEvents);
    timer.stop();
    ticks.push_back(clock.nsecsElapsed());
    const double indexMs = Ms(idle.nsecsElapsed());
    const qint64 longestIndexGap = LongestGap(ticks);
    QElapsedTimer first;
    first.start();
    ControlOf<QLineEdit>(form, ControlId::Edit4)->setText("itm");
    window::FormAccess::Find(form).KeyPressed(window::FindKey::Enter);
    const double firstFindMs = Ms(first.nsecsElapsed());
    const int items = ControlOf<window::qt::TListBox>(form, ControlId::ListBox1)->Entries().Count();
    const double lateMs = FindKeystrokeMs(form, QString("item_%1").arg(items - 2));
    const double noneMs = FindKeystrokeMs(form, QString::fromUtf8("无此物"));

    const SaveTimes saving = TimeSave(form, dialogs, timer, clock, ticks, save);
    ::getrusage(RUSAGE_SELF, &usage);

    const double loadFloorMs = LoadFloorMs(root, save);
    std::printf("%-5s items %6d  load %6.1f ms = %5.2f x its floor (%.1f ms)  longest unpainted "
                "gap %5.1f ms, outside the "
                "anchor scan %5.1f ms (scan alone %5.1f ms)  peak memory %5.1f MiB (save %.1f "
                "MiB)  find index %5.1f ms in the background (longest gap %4.1f ms)  find "
                "keystroke: first %5.2f ms, late match %5.2f ms, no match %5.2f ms  save "
                "%6.1f ms = %.2f x its floor (%.1f ms), longest gap %5.1f ms%s%s\n",
                which.c_str(), items, Ms(loaded), Ms(loaded) / loadFloorMs, loadFloorMs,
                Ms(longestGap), Ms(longestOutsideScan), scanMs, double(usage.ru_maxrss) / 1024.0,
                double(fs::file_size(save)) / double(1 << 20), indexMs, Ms(longestIndexGap),
                firstFindMs, lateMs, noneMs, saving.Ms, saving.Ms / saving.FloorMs, saving.FloorMs,
                saving.LongestGapMs, ok ? "" : "  LOAD DID NOT COMPLETE",
                saving.Saved ? "" : "  SAVE DID NOT COMPLETE");
    std::fflush(stdout);
    fs::remove_all(root);
    return ok ? 0 : 1;
}

enum class Shown { Editor, Bare, Captioned };

// A bare window with every caption the editor shows at start, its labels' and its buttons', as
// plain labels in the same font and places: the text, and the Chinese font it needs, cost what
// no window without text pays.
std::vector<const window::layout::ControlSpec*> CaptionedAtStart() {
    std::vector<const window::layout::ControlSpec*> captioned;
    for (const auto& spec : window::layout::Controls)
        if (spec.ShownAtStart && *spec.Caption != '\0')
            captioned.push_back(&spec);
    return captioned;
}

std::unique_ptr<QWidget> CaptionedWindow() {
    auto window = std::make_unique<QWidget>();
    window->setFont(window::qt::WindowFont());
    window->resize(window::layout::ClientWidth, window::layout::ClientHeight);
    for (const auto* spec : CaptionedAtStart()) {
        auto* label = new QLabel(QString::fromUtf8(spec->Caption), window.get());
        label->setGeometry(spec->Left, spec->Top, spec->Width, spec->Height);
    }
    return window;
}

// In a child: shows one of the windows, and reports its first paint through fd.
int FirstPaintChild(Shown shown, int fd, int argc, char** argv) {
    QApplication application(argc, argv);
    std::unique_ptr<QWidget> window;
    if (shown == Shown::Editor)
        window = std::make_unique<TForm1>(fs::temp_directory_path().string() + "/");
    else if (shown == Shown::Captioned)
        window = CaptionedWindow();
    else
        window = std::make_unique<QWidget>();
    // The window's own paint comes first, its controls' after it in the same pass: the window is
    // painted once the event loop turns after that.
    struct PaintWatch : QObject {
        int Fd;
        explicit PaintWatch(int fd) : Fd(fd) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint && Fd >= 0) {
                const int fd = std::exchange(Fd, -1);
                QTimer::singleShot(0, qApp, [fd] {
                    (void)!::write(fd, "p", 1);
                    ::close(fd);
                    QApplication::quit();
                });
            }
            return false;
        }
    } watch(fd);
    window->installEventFilter(&watch);
    window->show();
    return application.exec();
}

// Milliseconds from fork to the child's first paint.
double TimeToFirstPaint(Shown shown, int argc, char** argv) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return -1;
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        ::_exit(FirstPaintChild(shown, pipeFds[1], argc, argv));
    }
    ::close(pipeFds[1]);
    char byte;
    const bool painted = ::read(pipeFds[0], &byte, 1) == 1;
    const auto elapsed = std::chrono::steady_clock::now() - started;
    ::close(pipeFds[0]);
    ::waitpid(child, nullptr, 0);
    return painted ? std::chrono::duration<double, std::milli>(elapsed).count() : -1;
}

} // namespace

int main(int argc, char** argv) {
    const fs::path gamedata =
        argc > 1 ? fs::path(argv[1]) : fs::path(bench_support::GameDataFolder());
    // The first paint is timed on the display given (the screenshot script's Xvfb, say), or
    // offscreen; the load cases always run offscreen.
    const bool onDisplay = argc > 2 && std::string(argv[2]) == "--display";
    if (!onDisplay)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int failures = 0;
    // LOAD_BENCH_CASES="100k 1g" runs those loads alone, for a profile of one; "paint", the
    // first paints alone.
    const QStringList only =
        qEnvironmentVariable("LOAD_BENCH_CASES").split(' ', Qt::SkipEmptyParts);
    for (const char* which : {"real", "20k", "100k", "620k", "64m", "1g"}) {
        if (!only.isEmpty() && !only.contains(QString::fromLatin1(which)))
            continue;
        if (std::string(which) == "real" && !fs::exists(gamedata / "Modules" / "Large")) {
            std::printf("real      skipped: no game data at %s\n", gamedata.c_str());
            continue;
        }
        pid_t child = ::fork();
        if (child == 0)
            ::_exit(RunCase(which, gamedata, argc, argv));
        int status = 0;
        ::waitpid(child, &status, 0);
        failures += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    if (!only.isEmpty() && !only.contains("paint"))
        return failures;
    // Alternating runs, so that all see the same machine; medians of each.
    std::map<Shown, std::vector<double>> times;
    for (int round = 0; round < 9; ++round)
        for (Shown shown : {Shown::Editor, Shown::Bare, Shown::Captioned})
            times[shown].push_back(TimeToFirstPaint(shown, argc, argv));
    std::map<Shown, double> median;
    for (auto& [shown, runs] : times) {
        std::sort(runs.begin(), runs.end());
        median[shown] = runs[runs.size() / 2];
    }
    const double editorMs = median[Shown::Editor];
    const std::string where =
        onDisplay ? "on display " + qEnvironmentVariable("DISPLAY").toStdString() : "offscreen";
    std::printf("first paint after start (%s, medians of %zu):\n", where.c_str(),
                times[Shown::Editor].size());
    std::printf("  editor                                 %6.1f ms\n", editorMs);
    std::printf("  bare Qt window, no text                %6.1f ms (%.2f x)\n", median[Shown::Bare],
                editorMs / median[Shown::Bare]);
    std::printf("  captioned bare window, its %zu captions  %6.1f ms (%.2f x)\n",
                CaptionedAtStart().size(), median[Shown::Captioned],
                editorMs / median[Shown::Captioned]);
    return failures;
}
