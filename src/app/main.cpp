#include <cstdio>

int main() {
    std::puts("pinvale " PINVALE_VERSION);
    return 0;
}
