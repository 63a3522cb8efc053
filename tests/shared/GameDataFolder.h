// Where the real game files are.
#pragma once

#include <cstdlib>
#include <string>

namespace shared_test {

// The real game files: EDITOR_GAMEDATA_DIR from the environment, else the configured folder.
inline std::string GameDataFolder() {
    const char* moved = std::getenv("EDITOR_GAMEDATA_DIR");
    return moved != nullptr && *moved != '\0' ? moved : EDITOR_GAMEDATA_DIR;
}

} // namespace shared_test
