#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("tavro-lite %s\n", TAVRO_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("Usage: tavro-lite [--help] [--version]\n");
            return 0;
        }
        std::fprintf(stderr, "tavro-lite: unknown option '%s' (see --help)\n", argv[i]);
        return 2;
    }
    std::printf("tavro-lite %s\n", TAVRO_VERSION);
    return 0;
}
