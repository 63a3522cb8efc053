// The tests' helpers: folders, files, saves and children.
#include "TestSupport.h"

#include "demo/SaveBuilder.h"
#include "platform/FolderHold.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>
#if defined(_WIN32)
#include <windows.h>
#else
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace testing_support {

// Gives the tests their surroundings: temporary folders, file contents, second processes and saves
// that cannot be written. Paths travel as UTF-8 strings and pass through NativePath at the point
// where a file is touched. The classes undo in their destructors what they set up, so their scope
// decides how long a folder, a child process or a blocked save lasts. RunInChild and the process
// and blocking classes have separate code for Windows and POSIX, and RunInChild exists on POSIX
// only.
fs::path NativePath(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end())).make_preferred();
}

bool AwaitFile(const std::string& path) {
    // The steady clock keeps the minute's length even when the system time is set meanwhile.
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!fs::exists(NativePath(path))) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

TempDir::TempDir() {
    // One generator for the whole process, seeded once, so folders made one after another draw
    // different names.
    static std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            fs::temp_directory_path() / ("editor-test-" + std::to_string(random() % 1000000000));
        // Only a name already taken leads to another attempt; other errors throw from here at
        // once.
        if (fs::create_directory(candidate)) { // false when it exists already
            Root = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ignored;
    // A test may have taken rights away from the folder, and without them its entries could not be
    // removed. Errors go into the error code because a destructor must not throw.
    fs::permissions(Root, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(Root, ignored);
}

std::vector<uint8_t> Hex(const std::string& text) {
    std::vector<uint8_t> bytes;
    // For "FF 00" the index goes 0 (reads FF), 2 (skips the space), 3 (reads 00), and stops at 5.
    for (size_t at = 0; at + 1 < text.size();) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        bytes.push_back(static_cast<uint8_t>(std::stoi(text.substr(at, 2), nullptr, 16)));
        at += 2;
    }
    return bytes;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    // A file that cannot be opened gives an empty vector, just as an empty file does.
    std::ifstream in(NativePath(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Lets a test write deep into a fresh folder without making each level first.
    fs::create_directories(NativePath(path).parent_path());
    std::ofstream out(NativePath(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != platform::detail::LockFileName)
            names.push_back(Utf8(entry.path().filename()));
    // A directory iterator promises no order, so comparisons need the sort.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<uint8_t> MakeSave(size_t size, size_t anchorOffset) {
    // The last argument depends on the other two alone, so equal calls pass equal values: size
    // 1000 and offset 900 give 31900.
    return demo::BuildSave(size, anchorOffset, static_cast<unsigned>(size * 31 + anchorOffset));
}

#if !defined(_WIN32)
std::string RunInChild(const std::function<std::string()>& body, bool asNobody,
                       const std::vector<unsigned>& extraGroups) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        // A normal user is unprivileged already; only root has to drop.
        const bool drop = asNobody && ::geteuid() == 0;
        const std::vector<gid_t> groups(extraGroups.begin(), extraGroups.end());
        // The groups go first and the user last, since after setuid the process may no longer
        // change its groups. With no extraGroups, setgroups empties the list, so none of root's
        // groups stay.
        const bool failed = drop && (::setgroups(groups.size(), groups.data()) != 0 ||
                                     ::setgid(NobodyId) != 0 || ::setuid(NobodyId) != 0);
        const std::string result = failed ? SkipMarker : body();
        (void)!::write(pipeFds[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string result;
    char buffer[512];
    // Ends when the child's end of the pipe closes, which is why the parent closes its own write
    // end before. Reading comes before waitpid: a result larger than the pipe's buffer would
    // otherwise block the child while the parent waits for it.
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<size_t>(got));
    ::close(pipeFds[0]);
    ::waitpid(child, nullptr, 0);
    return result;
}

#endif

#if defined(_WIN32)
OwnProgram::OwnProgram(const std::string& variable, const std::string& value) {
    const std::wstring name = NativePath(variable).wstring();
    // Set in this process because the child inherits its environment, then removed again once the
    // child is started.
    SetEnvironmentVariableW(name.c_str(), NativePath(value).wstring().c_str());
    std::wstring self(32768, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    // Quoted so that a path with spaces stays one argument. CreateProcessW may write into this
    // buffer, so it has to be a modifiable string.
    std::wstring command = L"\"" + self + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    const BOOL ok = CreateProcessW(self.c_str(), command.data(), nullptr, nullptr, FALSE, 0,
                                   nullptr, nullptr, &startup, &started);
    SetEnvironmentVariableW(name.c_str(), nullptr);
    if (!ok)
        throw std::runtime_error("cannot start the test program again");
    CloseHandle(started.hThread);
    Process = reinterpret_cast<intptr_t>(started.hProcess);
}

int OwnProgram::Wait() {
    // The first call closes the handle, so later ones, the destructor's among them, return the
    // stored code.
    if (!Waited) {
        HANDLE process = reinterpret_cast<HANDLE>(Process);
        WaitForSingleObject(process, INFINITE);
        DWORD code = 1;
        GetExitCodeProcess(process, &code);
        CloseHandle(process);
        Code = static_cast<int>(code);
        Waited = true;
    }
    return Code;
}
#else
OwnProgram::OwnProgram(const std::string& variable, const std::string& value) {
    char self[4096];
    // One byte is kept back for the terminator, which readlink does not write.
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        throw std::runtime_error("cannot find the test program");
    self[length] = '\0';
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv(variable.c_str(), value.c_str(), 1);
        // Only the program's own path is passed, so this run's command line flags do not reach the
        // child.
        char* arguments[] = {self, nullptr};
        ::execv(self, arguments);
        ::_exit(127);
    }
    if (child < 0)
        throw std::runtime_error("cannot start the test program again");
    Process = child;
}

int OwnProgram::Wait() {
    if (!Waited) {
        int status = 0;
        ::waitpid(static_cast<pid_t>(Process), &status, 0);
        // A child ended by a signal gives 128, whichever signal it was; one whose exec failed
        // gives 127.
        Code = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        Waited = true;
    }
    return Code;
}
#endif

OwnProgram::~OwnProgram() {
    // Leaving the scope blocks until the child ends, so a test must let it finish first.
    Wait();
}

#if defined(_WIN32)
SaveBlocked::SaveBlocked(const std::string& save) : Save(save) {
    // As the game holds its save: open for reading, others may read and write but not delete.
    const HANDLE held =
        CreateFileW(NativePath(Save).wstring().c_str(), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    Kept[0] = reinterpret_cast<uintptr_t>(held);
}

SaveBlocked::~SaveBlocked() {
    const HANDLE held = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(Kept[0]));
    if (held != INVALID_HANDLE_VALUE)
        CloseHandle(held);
}
#else
SaveBlocked::SaveBlocked(const std::string& save) : Save(save) {
    // Past the limit a write fails with EFBIG, once the signal that would end the process is
    // ignored.
    Kept[0] = reinterpret_cast<uintptr_t>(::signal(SIGXFSZ, SIG_IGN));
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    Kept[1] = limit.rlim_cur;
    // A save of 1000 bytes gets a limit of 500, or the hard limit if that is lower, as the soft
    // limit may not exceed it. The limit holds for every file this process writes meanwhile.
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, fs::file_size(NativePath(save)) / 2);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

SaveBlocked::~SaveBlocked() {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit was lowered, so it can be raised again without privilege. It is restored
    // before the signal's handler, so the old handler never meets the lowered limit.
    limit.rlim_cur = static_cast<rlim_t>(Kept[1]);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, reinterpret_cast<void (*)(int)>(static_cast<uintptr_t>(Kept[0])));
}
#endif

std::string GameData(const std::string& relative) {
    return Utf8(NativePath(GameDataFolder()) / NativePath(relative));
}

bool HasGameData() {
    // This one save stands for the whole set of game files.
    return fs::exists(NativePath(GameData("Savegames/Base/sg00.sav")));
}

} // namespace testing_support
