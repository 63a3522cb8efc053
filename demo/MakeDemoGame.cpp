// Lays out the demo game folder: make_demo_game FOLDER
#include "demo/DemoGame.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_demo_game FOLDER\n";
        return 2;
    }
    demo::WriteDemoGame(argv[1]);
    return 0;
}
