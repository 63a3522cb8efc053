// The Linux download's start. The player starts it as Project1; it checks what would otherwise
// end the editor with the loader's or Qt's own messages, keeps the player's environment from
// steering the editor's Qt toward the system's, and runs the editor in Project1-runtime/.
#include "Display.h"
#include "Environment.h"
#include "Libraries.h"
#include "Refuse.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string OwnFolder() {
    std::vector<char> path(4096);
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0)
        start::Refuse(std::string("cannot find its own folder: ") + std::strerror(errno));
    std::string self(path.data(), static_cast<size_t>(length));
    return self.substr(0, self.rfind('/'));
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The editor reads the game's data beside itself: unpacked one folder too deep, it would find
// none, and say only that a file of it cannot be opened.
void CheckGameFolder(const std::string& folder) {
    if (!IsFolder(folder + "/Modules"))
        start::Refuse(
            "the editor must stand in the game's folder, beside its Modules folder, and " + folder +
            " has none: move Project1 and Project1-runtime there, and start "
            "it again.");
}

} // namespace

int main(int, char** argv) {
    const std::string folder = OwnFolder(), runtime = folder + "/Project1-runtime";
    start::CheckLibraries(runtime + "/system-libraries");
    CheckGameFolder(folder);
    start::ChooseDisplay();
    start::KeepLibrariesOwn(runtime);
    start::ChooseInputMethod(runtime);
    const std::string editor = runtime + "/Project1";
    argv[0] = const_cast<char*>(editor.c_str());
    ::execv(editor.c_str(), argv);
    start::Refuse("cannot start the editor " + editor + ": " + std::strerror(errno));
}
