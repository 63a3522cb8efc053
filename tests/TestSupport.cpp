#include "TestSupport.h"

#include "demo/SaveBuilder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testing_support {

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "editor-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    Root = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    fs::permissions(Root, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(Root, ignored);
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<uint8_t> MakeSave(size_t size, size_t anchorOffset) {
    return demo::BuildSave(size, anchorOffset, static_cast<unsigned>(size * 31 + anchorOffset));
}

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
        const bool failed = drop && (::setgroups(groups.size(), groups.data()) != 0 ||
                                     ::setgid(NobodyId) != 0 || ::setuid(NobodyId) != 0);
        const std::string result = failed ? SkipMarker : body();
        (void)!::write(pipeFds[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string result;
    char buffer[512];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<size_t>(got));
    ::close(pipeFds[0]);
    ::waitpid(child, nullptr, 0);
    return result;
}

std::string GameDataFolder() {
    const char* moved = std::getenv("EDITOR_GAMEDATA_DIR");
    return moved != nullptr && *moved != '\0' ? moved : EDITOR_GAMEDATA_DIR;
}

std::string GameData(const std::string& relative) {
    return (fs::path(GameDataFolder()) / relative).string();
}

bool HasGameData() {
    return fs::exists(GameData("Savegames/Base/sg00.sav"));
}

} // namespace testing_support
