// Lays out the demo game folder: make_demo_game FOLDER [--reset]
// An existing save is kept, so that the last run's edits survive; --reset writes it anew.
#include "demo/DemoGame.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    const bool reset = argc == 3 && std::string(argv[2]) == "--reset";
    if (argc != 2 && !reset) {
        std::cerr << "usage: make_demo_game FOLDER [--reset]\n";
        return 2;
    }
    demo::WriteDemoGame(argv[1], !reset);
    return 0;
}
