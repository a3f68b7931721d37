// Placeholder entry until the main window exists: says what is there.
#include <cstdio>

int main() {
    std::puts("tarnwick: the program window is not built yet; the calibration model, unit "
              "conversions and profile format are (run 'make test').");
    return 0;
}
