// Started by the process tests: argv_echo <output> <exit code> [arguments…]
// writes its own argv[0] and the arguments after the first two, each
// followed by a NUL byte, to <output>, and exits with <exit code>.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 100;
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out)
        return 101;
    std::fwrite(argv[0], 1, std::strlen(argv[0]) + 1, out);
    for (int i = 3; i < argc; ++i)
        std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, out);
    std::fclose(out);
    return std::atoi(argv[2]);
}
