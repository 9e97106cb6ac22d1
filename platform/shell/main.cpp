// velm: the desktop shell of the game client. It grows with the engine; for now it
// brings up the engine core and exits cleanly.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: velm [--res-dir DIR] [--window]\n");
            return 0;
        }
    }
    std::printf("velm: engine core ready\n");
    return 0;
}
