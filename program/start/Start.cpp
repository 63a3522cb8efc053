// The Linux download's start. The player starts it as Project1; it checks what would otherwise
// end the editor with the loader's or Qt's own messages, keeps the player's environment from
// steering the editor's Qt toward the system's, and runs the editor in Project1-runtime/.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The newest versions any file of the download needs, which its test keeps: the C library's
// (glibc 2.35) and the C++ library's (GCC 12's, 3.4.30).
constexpr int GlibcFloor = 35;
constexpr int LibstdcxxFloor = 30;

const char* const LibraryFolders[] = {"/lib/x86_64-linux-gnu",
                                      "/usr/lib/x86_64-linux-gnu",
                                      "/lib64",
                                      "/usr/lib64",
                                      "/lib",
                                      "/usr/lib"};

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool IsFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

// A library of the system's, whole; empty when it is not found.
std::string SystemLibrary(const char* name) {
    for (const char* folder : LibraryFolders) {
        std::FILE* file = std::fopen((std::string(folder) + "/" + name).c_str(), "rb");
        if (file == nullptr)
            continue;
        std::string bytes;
        char chunk[65536];
        for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
            bytes.append(chunk, got);
        std::fclose(file);
        return bytes;
    }
    return {};
}

// The highest N after `prefix` where the prefix and N stand as one text in the bytes, ended by
// `end`; -1 when none does.
int HighestAfter(const std::string& bytes, const std::string& prefix, char end) {
    int highest = -1;
    for (size_t at = bytes.find(prefix); at != std::string::npos; at = bytes.find(prefix, at + 1)) {
        size_t next = at + prefix.size();
        int number = 0;
        while (next < bytes.size() && bytes[next] >= '0' && bytes[next] <= '9')
            number = number * 10 + (bytes[next++] - '0');
        if (next > at + prefix.size() && next < bytes.size() && bytes[next] == end &&
            number > highest)
            highest = number;
    }
    return highest;
}

// Runs a program found on the PATH with its arguments, and waits for it; false when it could
// not be run or failed.
bool RunAndWait(const std::vector<std::string>& command) {
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        std::vector<char*> arguments;
        for (const std::string& argument : command)
            arguments.push_back(const_cast<char*>(argument.c_str()));
        arguments.push_back(nullptr);
        ::execvp(arguments[0], arguments.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The reason the editor cannot start, in one line; also in a window where a desktop can show
// one and no terminal shows the line.
[[noreturn]] void Refuse(const std::string& reason) {
    const std::string line = "Project1: " + reason;
    std::fprintf(stderr, "%s\n", line.c_str());
    if (!::isatty(STDERR_FILENO) && (Set("DISPLAY") || Set("WAYLAND_DISPLAY"))) {
        RunAndWait({"zenity", "--error", "--no-wrap", "--title=Project1", "--text=" + line}) ||
            RunAndWait({"kdialog", "--title", "Project1", "--error", line}) ||
            (Set("DISPLAY") && RunAndWait({"xmessage", "-center", line}));
    }
    std::exit(1);
}

// The newest version of each library that the editor's files need is a version name the
// library defines (GLIBC_2.35, GLIBCXX_3.4.30); glibc's release is named in its own text.
void CheckLibraries() {
    const std::string glibc = SystemLibrary("libc.so.6");
    if (!glibc.empty() && HighestAfter(glibc, "GLIBC_2.", '\0') < GlibcFloor) {
        const int release = HighestAfter(glibc, "release version 2.", '.');
        Refuse("the editor needs glibc 2." + std::to_string(GlibcFloor) +
               " or later, and this system has glibc " +
               (release >= 0 ? "2." + std::to_string(release) : std::string("of before that")) +
               " (Debian 12, Ubuntu 22.04, Fedora 36 and later have it).");
    }
    const std::string libstdcxx = SystemLibrary("libstdc++.so.6");
    const int newest = HighestAfter(libstdcxx, "GLIBCXX_3.4.", '\0');
    if (!libstdcxx.empty() && newest < LibstdcxxFloor)
        Refuse("the editor needs the C++ library of GCC 12 or later (GLIBCXX_3.4." +
               std::to_string(LibstdcxxFloor) + "), and this system's has GLIBCXX_3.4." +
               std::to_string(newest) + ".");
}

// The download holds Qt's X11 platform alone.
void ChooseDisplay() {
    if (Set("DISPLAY")) {
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else if (Set("WAYLAND_DISPLAY")) {
        Refuse("the editor draws through X11, and this Wayland session has no X server (DISPLAY "
               "is not set): turn XWayland on, or install it, and start the editor again.");
    } else {
        ::unsetenv("QT_QPA_PLATFORM"); // the editor says that no display is set
    }
}

// Qt's plugins and libraries are the download's: the system's, of another Qt version, would end
// the editor.
void KeepQtOwn() {
    ::unsetenv("QT_PLUGIN_PATH");
    ::unsetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!Set("LD_LIBRARY_PATH"))
        return;
    const std::string paths = std::getenv("LD_LIBRARY_PATH");
    std::string kept;
    for (size_t start = 0; start <= paths.size();) {
        size_t end = paths.find(':', start);
        if (end == std::string::npos)
            end = paths.size();
        const std::string folder = paths.substr(start, end - start);
        if (!folder.empty() && !IsFile(folder + "/libQt6Core.so.6"))
            kept += (kept.empty() ? "" : ":") + folder;
        start = end + 1;
    }
    if (kept.empty())
        ::unsetenv("LD_LIBRARY_PATH");
    else
        ::setenv("LD_LIBRARY_PATH", kept.c_str(), 1);
}

// An input method over D-Bus ends the program where the bus or the machine's id is missing
// (libdbus aborts): the editor then starts with the plain compose input alone.
void KeepInputMethodSafe() {
    const bool machineId = IsFile("/etc/machine-id") || IsFile("/var/lib/dbus/machine-id");
    const bool sessionBus =
        Set("DBUS_SESSION_BUS_ADDRESS") ||
        (Set("XDG_RUNTIME_DIR") &&
         ::access((std::string(std::getenv("XDG_RUNTIME_DIR")) + "/bus").c_str(), F_OK) == 0);
    if (!machineId || !sessionBus)
        ::setenv("QT_IM_MODULE", "compose", 1);
}

std::string OwnFolder() {
    std::vector<char> path(4096);
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0)
        Refuse(std::string("cannot find its own folder: ") + std::strerror(errno));
    std::string self(path.data(), static_cast<size_t>(length));
    return self.substr(0, self.rfind('/'));
}

} // namespace

int main(int, char** argv) {
    CheckLibraries();
    ChooseDisplay();
    KeepQtOwn();
    KeepInputMethodSafe();
    const std::string editor = OwnFolder() + "/Project1-runtime/Project1";
    argv[0] = const_cast<char*>(editor.c_str());
    ::execv(editor.c_str(), argv);
    Refuse("cannot start the editor " + editor + ": " + std::strerror(errno));
}
