// A copy of a folder tree for a test's game folder.
#pragma once

#include <filesystem>

namespace shared_test {

// A copy of a folder tree whose folders the copier may write into and whose files it may
// replace, whatever the source's permissions: the shared fixtures are read-only, and a copy
// that kept that would refuse a normal user its own test folder.
inline void CopyTree(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    fs::create_directories(to);
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else {
            fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
            fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
        }
    }
}

} // namespace shared_test
