#include "TestSupport.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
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
    std::vector<uint8_t> bytes(size);
    std::mt19937 random(static_cast<unsigned>(size * 31 + anchorOffset));
    for (auto& b : bytes)
        b = static_cast<uint8_t>(random() % 200); // never 0xF0..0xF2
    const uint8_t pattern[3] = {0xF0, 0xF1, 0xF2};
    std::copy(pattern, pattern + 3, bytes.begin() + static_cast<long>(size - 24));
    std::copy(pattern, pattern + 3, bytes.begin() + static_cast<long>(anchorOffset));
    return bytes;
}

std::string GameData(const std::string& relative) {
    return (fs::path(EDITOR_GAMEDATA_DIR) / relative).string();
}

bool HasGameData() {
    return fs::exists(GameData("Savegames/Base/sg00.sav"));
}

} // namespace testing_support
