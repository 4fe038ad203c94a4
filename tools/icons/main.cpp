// pinvale-icons DIR: the desktop icon in every icon-theme size, as the packages install it.
#include "game/art/AppIcon.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: pinvale-icons DIR NAME\n";
        return 2;
    }
    try {
        ProjectApp::AppIcon::WriteThemeSizes(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "pinvale-icons: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
