// dovuza: the ORVA plant database.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("ORVA (Orvantis) plant database");
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::puts("usage: dovuza [data file]");
            return 0;
        }
    }
    std::puts("ORVA is being set up; the full-screen program is not built yet.");
    return 0;
}
