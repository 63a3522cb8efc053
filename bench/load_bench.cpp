// End-to-end load in the real window (offscreen): time from the confirmed file dialog to the
// loaded state, the longest gap between ticks of a 5 ms timer meanwhile (how long the window went
// unpainted), and the process's peak memory. Each case runs in a process of its own.
//   load_bench [GAMEDATA-FOLDER]
#include "BenchSupport.h"
#include "demo/DemoGame.h"
#include "demo/SaveBuilder.h"
#include "editor/qt/Unit1.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "savefile/SaveImage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr size_t SaveSize = 16u << 20;

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string BigSave() {
    const auto bytes = demo::BuildSave(SaveSize, SaveSize / 2, 3);
    return {bytes.begin(), bytes.end()};
}

// A game folder with the real Large module, or a synthetic one of 20,000 items.
fs::path LayOut(const fs::path& root, const std::string& which, const fs::path& gamedata) {
    WriteFile(root / "Savegames" / "M" / "sg00.sav", BigSave());
    const fs::path module = root / "Modules" / "M";
    if (which == "real") {
        fs::create_directories(module / "languages");
        fs::copy(gamedata / "Modules" / "Large", module, fs::copy_options::recursive);
        fs::create_directories(root / "Data");
        fs::copy(gamedata / "Data" / "item_modifiers.txt", root / "Data" / "item_modifiers.txt");
    } else {
        WriteFile(module / "item_kinds1.txt", bench_support::SyntheticItemKinds(20000));
        WriteFile(module / "languages" / "cns" / "item_kinds.csv",
                  bench_support::SyntheticNameTable(20000));
        demo::WriteDemoGame(root); // for its Data/item_modifiers.txt
        fs::copy(root / "Modules" / "Demo" / "languages" / "cns" / "item_modifiers.csv",
                 module / "languages" / "cns" / "item_modifiers.csv");
    }
    return root / "Savegames" / "M" / "sg00.sav";
}

int RunCase(const std::string& which, const fs::path& gamedata, int argc, char** argv) {
    const fs::path root =
        fs::temp_directory_path() / ("load-bench-" + which + "-" + std::to_string(::getpid()));
    const fs::path save = LayOut(root, which, gamedata);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::InitialiseCodePage(); // as the program does at start
    QApplication application(argc, argv);
    TForm1 form((root / "").string());
    form.show();
    QApplication::processEvents();

    QElapsedTimer clock;
    std::vector<qint64> ticks;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] { ticks.push_back(clock.nsecsElapsed()); });

    // The anchor scan alone, for the one gap the window is allowed.
    platform::TMemoryStream image;
    QElapsedTimer scan;
    scan.start();
    savefile::FindInventoryAnchor(save.string(), image);
    const double scanMs = double(scan.nsecsElapsed()) / 1e6;
    image.Clear();

    platform::qt::TOpenDialog::SetNextFileNameForTesting(QString::fromStdString(save.string()));
    timer.start();
    clock.start();
    ticks.push_back(0);
    form.Button1Click();
    const qint64 loaded = clock.nsecsElapsed();
    ticks.push_back(loaded);
    timer.stop();

    qint64 longestGap = 0;
    for (size_t i = 1; i < ticks.size(); ++i)
        longestGap = std::max(longestGap, ticks[i] - ticks[i - 1]);
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const bool ok = !form.Button1->isEnabled() && form.ListBox1->isVisible();
    std::printf("%-9s items %5d  load %7.1f ms  longest unpainted gap %6.1f ms  anchor scan with a "
                "cold read %5.1f ms  "
                "peak memory %6.1f MiB (save %zu MiB)%s\n",
                which.c_str(), form.ListBox1->Count(), double(loaded) / 1e6,
                double(longestGap) / 1e6, scanMs, double(usage.ru_maxrss) / 1024.0, SaveSize >> 20,
                ok ? "" : "  LOAD DID NOT COMPLETE");
    std::fflush(stdout);
    fs::remove_all(root);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const fs::path gamedata =
        argc > 1 ? fs::path(argv[1]) : fs::path(bench_support::GameDataFolder());
    int failures = 0;
    for (const char* which : {"real", "synthetic"}) {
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
    return failures;
}
