// End-to-end load in the real window (offscreen): time from the confirmed file dialog to the
// loaded state, the longest gap between ticks of a 5 ms timer meanwhile (how long the window went
// unpainted), and the process's peak memory. Each case runs in a process of its own.
//   load_bench [GAMEDATA-FOLDER]
#include "demo/DemoGame.h"
#include "editor/Unit1.h"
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
    std::string bytes(SaveSize, '\0');
    std::mt19937 random(3);
    for (auto& b : bytes)
        b = static_cast<char>(random() % 0xE0);
    const char anchor[] = "\xE5\xEA\xEF";
    bytes.replace(SaveSize - 24, 3, anchor, 3);
    bytes.replace(SaveSize / 2, 3, anchor, 3);
    return bytes;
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
        std::string kinds = "itemsfile version 3\r\n20000\r\n", names = "\xEF\xBB\xBF";
        for (int i = 0; i < 20000; ++i) {
            const std::string id = "itm_item_" + std::to_string(i);
            kinds += " " + id + " " + id + " " + id + " 1 0 0\r\n 0\r\n0\r\n\r\n";
            names += id + "|物品 " + std::to_string(i) + "\r\n" + id + "_pl|物品 " +
                     std::to_string(i) + "\r\n";
        }
        WriteFile(module / "item_kinds1.txt", kinds);
        WriteFile(module / "languages" / "cns" / "item_kinds.csv", names);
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
    platform::SetExecutablePathForTesting((root / "Project1").string());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::InitialiseCodePage(); // as the program does at start
    QApplication application(argc, argv);
    TForm1 form;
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

    platform::qt::TOpenDialog::SetNextAnswerForTesting(
        std::optional<QString>(QString::fromStdString(save.string())));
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
    const fs::path gamedata = argc > 1 ? fs::path(argv[1]) : fs::path(EDITOR_GAMEDATA_DIR);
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
