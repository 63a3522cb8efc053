// The tests' helpers: temporary folders, file bytes, saves, child processes, clocks.
#pragma once

#include "CopyTree.h"
#include "GameDataFolder.h"
#include "platform/Clock.h"
#include "platform/Yield.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Checks the type and the exact message of an error together.
#define EXPECT_THROW_MSG(statement, type, message)                                                 \
    do {                                                                                           \
        try {                                                                                      \
            statement;                                                                             \
            ADD_FAILURE() << "expected " #type " \"" << (message) << "\", nothing thrown";         \
        } catch (const type& error_) {                                                             \
            EXPECT_EQ(std::string(message), error_.what());                                        \
        } catch (const std::exception& other_) {                                                   \
            ADD_FAILURE() << "expected " #type ", got: " << other_.what();                         \
        }                                                                                          \
    } while (false)

namespace testing_support {

// Paths are UTF-8 strings in the program; these convert them to and from the library's paths,
// whose narrow strings are something else on Windows. NativePath also turns "/" into the
// system's separator, so that tests can write paths one way.
std::filesystem::path NativePath(const std::string& utf8);
std::string Utf8(const std::filesystem::path& path);

// A fresh folder below the system's temporary folder, removed with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return Root; }
    // The folder's path ending in the separator, as a game folder is given.
    std::string Folder() const { return Utf8(Root / ""); }
    std::string operator/(const std::string& name) const { return Utf8(Root / NativePath(name)); }

  private:
    std::filesystem::path Root;
};

std::vector<uint8_t> ReadBytes(const std::string& path);
// Bytes written as two hex digits each, spaces between them ignored: "FF FF 00 07".
std::vector<uint8_t> Hex(const std::string& text);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteText(const std::string& path, const std::string& text);
// The files in a folder, sorted; the editors' lock file, which stays in a folder once saved in,
// is left out.
std::vector<std::string> FilesIn(const std::filesystem::path& folder);
using shared_test::CopyTree;

// A save image of the given size whose anchor pattern (taken 24 bytes before its end) first
// occurs at anchorOffset; every other byte avoids the pattern.
std::vector<uint8_t> MakeSave(size_t size, size_t anchorOffset);

#if !defined(_WIN32)
// Runs body in a child process and returns the text it returned. With asNobody a child of root
// first drops to an unprivileged user (permission bits do not stop root); when it cannot, the
// result is SkipMarker. A normal user's child runs body as it is.
inline const std::string SkipMarker = "SKIP: cannot drop to an unprivileged user";
// extraGroups: supplementary groups the dropped child keeps.
std::string RunInChild(const std::function<std::string()>& body, bool asNobody,
                       const std::vector<unsigned>& extraGroups = {});
inline constexpr unsigned NobodyId = 65534;
#endif

// While it lives, a save of the file fails as a user meets it: on POSIX systems, as on a full
// disk (a file size limit below the save's, which stops root too); on Windows, as while the game
// holds the save open. Neither changes the file.
class SaveBlocked {
  public:
    explicit SaveBlocked(const std::string& save);
    ~SaveBlocked();
    SaveBlocked(const SaveBlocked&) = delete;
    SaveBlocked& operator=(const SaveBlocked&) = delete;

  private:
    std::string Save;
    uint64_t Kept[2] = {}; // what it changed, as it was
};

// Why a case is not run on Windows, where what it needs does not exist.
inline constexpr const char* PosixOnly = "POSIX only: ";

// This test program started again as a process of its own, with one environment variable more,
// for a test that needs a second program at work beside it (the variable tells it what to do).
class OwnProgram {
  public:
    OwnProgram(const std::string& variable, const std::string& value);
    ~OwnProgram(); // waits for it
    OwnProgram(const OwnProgram&) = delete;
    OwnProgram& operator=(const OwnProgram&) = delete;
    int Wait(); // its exit code
  private:
    intptr_t Process = 0;
    bool Waited = false;
    int Code = -1;
};

// Waits until another process has made the file, the signal it gives; false when it has not
// within a minute.
bool AwaitFile(const std::string& path);

// Counts the core's yields while it exists.
struct YieldCounter {
    int Count = 0;
    platform::ScopedYieldHook Hook{[this] { ++Count; }};
};

// While it lives, the editor's clock stands still but for what the test moves it on by.
class SetClock {
  public:
    SetClock() = default;
    SetClock(const SetClock&) = delete;
    SetClock& operator=(const SetClock&) = delete;
    void Advance(std::chrono::steady_clock::duration by) { At += by; }
    platform::TimePoint Now() const { return At; }

  private:
    platform::TimePoint At = std::chrono::steady_clock::now();
    platform::ScopedClock InPlace{[this] { return At; }};
};

// While it lives, every yield moves that clock on by an hour: a wait for another program gives up
// at its first turn, not once its time has passed.
struct WaitsGiveUpAtOnce {
    SetClock Clock;
    platform::ScopedYieldHook Hook{[this] { Clock.Advance(std::chrono::hours(1)); }};
};

// The real game files: EDITOR_GAMEDATA_DIR from the environment, else the folder the build was
// configured with.
using shared_test::GameDataFolder;
std::string GameData(const std::string& relative);
bool HasGameData();

} // namespace testing_support
