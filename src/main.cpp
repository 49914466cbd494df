#include <cstdio>

int main() {
    std::puts("orbimeter");
    return 0;
}
