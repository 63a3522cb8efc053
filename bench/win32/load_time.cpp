// The Win32 window's load of a save with a large catalogue: its time, and the longest stretch in
// which the window handled no message: from one run of its message loop to the next, the runs
// counted (a timer cannot show it: Windows fires none more often than every 10 ms, and only into
// an empty queue).
//   load_time.exe ITEMS    a synthetic module of ITEMS items, with a save of 16 MiB
//   load_time.exe large    the real module Large and a real save, from the game data
#include "BenchSupport.h"
#include "FormAccess.h"
#include "demo/DemoGame.h"
#include "demo/SaveBuilder.h"
#include "platform/Ansi.h"
#include "platform/Yield.h"
#include "window/DialogScript.h"
#include "window/win32/MessageLoop.h"
#include "window/win32/Unit1.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <windows.h>

namespace fs = std::filesystem;
using window::layout::ControlId;

namespace {

fs::path Native(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end())).make_preferred();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

double Now() {
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double LastRun = 0, LongestGap = 0;
int Runs = 0;

} // namespace

int main(int argc, char** argv) {
    const std::string which = argc > 1 ? argv[1] : "100000";
    const fs::path game =
        fs::temp_directory_path() / ("editor-load-time-" + std::to_string(GetCurrentProcessId()));
    demo::WriteDemoGame(game);
    std::string module = "Demo";
    const fs::path data = Native(bench_support::GameDataFolder());
    if (which == "large") {
        module = "Large";
        bench_support::CopyTree(data / "Modules" / "Large", game / "Modules" / "Large");
    } else {
        const int items = std::stoi(which);
        WriteFile(game / "Modules" / "Demo" / "item_kinds1.txt",
                  bench_support::SyntheticItemKinds(items));
        WriteFile(game / "Modules" / "Demo" / "languages" / "cns" / "item_kinds.csv",
                  bench_support::SyntheticNameTable(items));
        fs::remove_all(game / "Modules" / "Demo" / "languages" / "cn_s");
    }
    // The saves load_bench loads: the real one for the real module, 16 MiB for the rest.
    const fs::path save = game / "Savegames" / module / "sg00.sav";
    fs::create_directories(save.parent_path());
    fs::remove(save);
    if (which == "large") {
        fs::copy_file(data / "Savegames" / "Base" / "sg00.sav", save);
        fs::permissions(save, fs::perms::owner_write, fs::perm_options::add);
    } else {
        constexpr size_t Size = size_t{16} << 20;
        const auto bytes = demo::BuildSave(Size, Size / 2, 3);
        WriteFile(save, std::string(bytes.begin(), bytes.end()));
    }

    platform::InitialiseCodePage();
    const std::u8string folder = (game / "").u8string();
    TForm1 form(std::string(folder.begin(), folder.end()));
    form.Show();
    // As a player finds the window when pressing Load: painted, with what waited for its first
    // paint (the Chinese fonts) done.
    for (const double settled = Now() + 200; Now() < settled;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            window::win32::Dispatch(message);
        Sleep(1);
    }
    const std::u8string savePath = save.u8string();
    window::DialogScript dialogs; // answers the file dialog
    dialogs.ChooseFile(std::string(savePath.begin(), savePath.end()));
    // The window's own yield, its loop runs timed: the same throttle, the same loop.
    platform::YieldThrottle throttle;
    platform::ScopedYieldHook yield([&] {
        if (!throttle.Due())
            return;
        const double now = Now();
        LongestGap = std::max(LongestGap, now - LastRun);
        LastRun = now;
        ++Runs;
        window::win32::HandleWaitingMessages();
        throttle.Ran();
    });
    const double start = Now();
    LastRun = start;
    SendMessageW(GetDlgItem(form.Handle, window::win32::ControlIdOf(ControlId::Button1)), BM_CLICK,
                 0, 0);
    const double took = Now() - start;
    LongestGap = std::max(LongestGap, start + took - LastRun); // from the last run to the end
    std::printf("%s: load %.1f ms, %d items, longest gap %.1f ms, %d loop runs\n", which.c_str(),
                took, window::FormAccess::List(form, ControlId::ListBox1).Entries().Count(),
                LongestGap, Runs);
    std::error_code ignored;
    fs::remove_all(game, ignored);
    return window::FormAccess::List(form, ControlId::ListBox2).Entries().Count() == 96 ? 0 : 1;
}
