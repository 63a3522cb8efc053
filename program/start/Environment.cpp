// The environment the editor starts in.
#include "Environment.h"

#include "Refuse.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace start {

namespace {

bool IsFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

// The plugin file of an input method's name, as Qt's input methods name themselves.
std::string PluginOf(const std::string& runtime, const std::string& name) {
    const std::string plugin = name == "fcitx" ? "fcitx5" : name;
    return runtime + "/plugins/platforminputcontexts/lib" + plugin +
           "platforminputcontextplugin.so";
}

} // namespace

void KeepLibrariesOwn(const std::string& runtime) {
    ::unsetenv("QT_PLUGIN_PATH");
    ::unsetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
    // The download's own folder first: the loader takes LD_LIBRARY_PATH before any RUNPATH. A
    // folder with another Qt goes, since that Qt's plugins would be looked for there too.
    std::string kept = runtime + "/lib";
    if (Set("LD_LIBRARY_PATH")) {
        std::stringstream folders(std::getenv("LD_LIBRARY_PATH"));
        for (std::string folder; std::getline(folders, folder, ':');)
            if (!folder.empty() && !IsFile(folder + "/libQt6Core.so.6"))
                kept += ":" + folder;
    }
    ::setenv("LD_LIBRARY_PATH", kept.c_str(), 1);
}

void ChooseInputMethod(const std::string& runtime) {
    if (!Set("QT_IM_MODULE") && Set("QT_IM_MODULES")) {
        std::stringstream names(std::getenv("QT_IM_MODULES"));
        for (std::string name; std::getline(names, name, ';');)
            if (!name.empty() && IsFile(PluginOf(runtime, name))) {
                ::setenv("QT_IM_MODULE", name.c_str(), 1);
                break;
            }
    }
    // An input method over D-Bus ends the program where the bus or the machine's id is missing
    // (libdbus aborts): the editor then starts with the plain compose input alone.
    const bool machineId = IsFile("/etc/machine-id") || IsFile("/var/lib/dbus/machine-id");
    const bool sessionBus =
        Set("DBUS_SESSION_BUS_ADDRESS") ||
        (Set("XDG_RUNTIME_DIR") &&
         ::access((std::string(std::getenv("XDG_RUNTIME_DIR")) + "/bus").c_str(), F_OK) == 0);
    if (!machineId || !sessionBus)
        ::setenv("QT_IM_MODULE", "compose", 1);
}

} // namespace start
