// The system's libraries against what the download's files need.
#include "Libraries.h"

#include "Refuse.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace start {

namespace {

// The newest versions any file of the download needs, which its test keeps: the C library's
// (glibc 2.35) and the C++ library's (GCC 12's, 3.4.30).
constexpr int GlibcFloor = 35;
constexpr int LibstdcxxFloor = 30;

// Where every file of the download expects glibc's loader: its path is in each of them.
constexpr const char* Loader = "/lib64/ld-linux-x86-64.so.2";

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// The folders the loader searches: LD_LIBRARY_PATH's, those the system's configuration names
// (one level of ld.so.conf.d), and the usual ones.
std::vector<std::string> LibraryFolders() {
    std::vector<std::string> folders;
    const auto split = [&](const std::string& list, char separator) {
        std::stringstream items(list);
        for (std::string item; std::getline(items, item, separator);)
            if (!item.empty() && item[0] == '/')
                folders.push_back(item);
    };
    if (Set("LD_LIBRARY_PATH"))
        split(std::getenv("LD_LIBRARY_PATH"), ':');
    if (DIR* entries = ::opendir("/etc/ld.so.conf.d")) {
        for (const dirent* entry; (entry = ::readdir(entries)) != nullptr;) {
            const std::string name = entry->d_name;
            if (name.size() > 5 && name.compare(name.size() - 5, 5, ".conf") == 0) {
                std::ifstream conf("/etc/ld.so.conf.d/" + name);
                for (std::string line; std::getline(conf, line);)
                    split(line, ' ');
            }
        }
        ::closedir(entries);
    }
    for (const char* folder : {"/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu", "/lib64",
                               "/usr/lib64", "/lib", "/usr/lib"})
        folders.push_back(folder);
    return folders;
}

// A library of the system's, whole; empty when it is not found.
std::string SystemLibrary(const std::vector<std::string>& folders, const std::string& name) {
    for (const std::string& folder : folders) {
        std::ifstream file(folder + "/" + name, std::ios::binary);
        if (!file)
            continue;
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }
    return {};
}

bool Found(const std::vector<std::string>& folders, const std::string& name) {
    for (const std::string& folder : folders)
        if (Exists(folder + "/" + name))
            return true;
    return false;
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

void CheckFloors(const std::vector<std::string>& folders) {
    // The newest version each library defines is a version name of it (GLIBC_2.35,
    // GLIBCXX_3.4.30); glibc's release is named in its own text.
    const std::string glibc = SystemLibrary(folders, "libc.so.6");
    if (!glibc.empty() && HighestAfter(glibc, "GLIBC_2.", '\0') < GlibcFloor) {
        const int release = HighestAfter(glibc, "release version 2.", '.');
        Refuse("the editor needs glibc 2." + std::to_string(GlibcFloor) +
               " or later, and this system has glibc " +
               (release >= 0 ? "2." + std::to_string(release) : std::string("of before that")) +
               " (Debian 12, Ubuntu 22.04, Fedora 36 and later have it).");
    }
    const std::string libstdcxx = SystemLibrary(folders, "libstdc++.so.6");
    const int newest = HighestAfter(libstdcxx, "GLIBCXX_3.4.", '\0');
    if (!libstdcxx.empty() && newest < LibstdcxxFloor)
        Refuse("the editor needs the C++ library of GCC 12 or later (GLIBCXX_3.4." +
               std::to_string(LibstdcxxFloor) + "), and this system's has GLIBCXX_3.4." +
               std::to_string(newest) + ".");
}

} // namespace

void CheckLibraries(const std::string& listFile) {
    if (!Exists(Loader))
        Refuse(std::string("the editor is built for Linux systems with glibc, and this one has "
                           "no glibc loader at ") +
               Loader + " (musl and NixOS systems have none): start it on such a system.");
    const std::vector<std::string> folders = LibraryFolders();
    CheckFloors(folders);
    std::ifstream list(listFile);
    std::string missing, packages;
    int count = 0;
    for (std::string line; std::getline(list, line);) {
        std::istringstream fields(line);
        std::string soname, package;
        if (!(fields >> soname) || Found(folders, soname))
            continue;
        fields >> package;
        missing += (missing.empty() ? "" : ", ") + soname;
        if (!package.empty())
            packages += (packages.empty() ? "" : " ") + package;
        ++count;
    }
    if (count > 0)
        Refuse("this system lacks " + missing + ", which the editor needs: install " +
               (count == 1 ? "it" : "them") +
               (packages.empty() ? std::string() : " (on Debian and Ubuntu: " + packages + ")") +
               " and start the editor again.");
}

} // namespace start
