// The program's start: the window over the game folder it stands in.
#include "catalogue/Locations.h"
#include "window/Program.h"

int main(int argc, char** argv) {
    std::string gameFolder = catalogue::ExecutableFolder();
#if defined(EDITOR_IN_RUNTIME_FOLDER)
    // The Linux download's editor lies beside its libraries, in a folder of the game folder.
    gameFolder.pop_back();
    gameFolder = catalogue::FolderOf(gameFolder);
#endif
    return window::RunProgram(argc, argv, gameFolder);
}
