/*
 * Hands the arguments and standard streams to RunConfigTool and returns its exit code.
 */
#include "tools/config/ConfigTool.h"

#include <iostream>

int main(int argc, char** argv) {
    return Tools::RunConfigTool(argc, argv, std::cout, std::cerr);
}
