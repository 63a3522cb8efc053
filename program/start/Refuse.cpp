// The reason the editor cannot start, in one line on the terminal and in a window.
#include "Refuse.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace start {

namespace {

// The window's program while it shows, so that a start ended meanwhile ends it too.
volatile pid_t Shown = 0;

void EndShown(int signal) {
    if (Shown > 0)
        ::kill(Shown, SIGTERM);
    std::_Exit(128 + signal);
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
    Shown = child;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    Shown = 0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The line cut at spaces into lines of at most `width` characters: xmessage draws one line as
// it stands, as wide as it is.
std::string Wrapped(const std::string& line, size_t width) {
    std::string wrapped, current;
    size_t start = 0;
    while (start <= line.size()) {
        size_t end = line.find(' ', start);
        if (end == std::string::npos)
            end = line.size();
        const std::string word = line.substr(start, end - start);
        if (!current.empty() && current.size() + 1 + word.size() > width) {
            wrapped += current + "\n";
            current.clear();
        }
        current += (current.empty() ? "" : " ") + word;
        start = end + 1;
    }
    return wrapped + current;
}

} // namespace

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

void Refuse(const std::string& reason) {
    const std::string line = "Project1: " + reason;
    std::fprintf(stderr, "%s\n", line.c_str());
    if (!::isatty(STDERR_FILENO) && (Set("DISPLAY") || Set("WAYLAND_DISPLAY"))) {
        std::signal(SIGTERM, EndShown);
        std::signal(SIGINT, EndShown);
        std::signal(SIGHUP, EndShown);
        RunAndWait({"zenity", "--error", "--width=560", "--title=Project1", "--text=" + line}) ||
            RunAndWait({"kdialog", "--title", "Project1", "--error", line}) ||
            (Set("DISPLAY") && RunAndWait({"xmessage", "-center", Wrapped(line, 80)}));
    }
    std::exit(1);
}

} // namespace start
