// Runs the fuzz target once over every file of the folders (or files) named
// on the command line: the seeds and the inputs that once crashed it. A
// folder or file that is named but missing fails the run: a misspelt or
// uncommitted folder would otherwise replay nothing without a word.
#include <dirent.h>
#include <sys/stat.h>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {
int replay(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty input still comes as a valid pointer, as libFuzzer hands it.
    static const char none = 0;
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.empty() ? &none : bytes.data()), bytes.size());
    return 1;
}
}  // namespace

int main(int argc, char** argv)
{
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        struct stat status;
        if (::stat(argv[i], &status) != 0) {
            std::fprintf(stderr, "missing seed or crasher folder: %s\n", argv[i]);
            return 1;
        }
        if (!S_ISDIR(status.st_mode)) {
            inputs += replay(argv[i]);
            continue;
        }
        DIR* dir = ::opendir(argv[i]);
        if (!dir) {
            std::fprintf(stderr, "cannot read folder: %s\n", argv[i]);
            return 1;
        }
        while (dirent* entry = ::readdir(dir))
            if (entry->d_name[0] != '.')
                inputs += replay(std::string(argv[i]) + "/" + entry->d_name);
        ::closedir(dir);
    }
    std::printf("replayed %d inputs\n", inputs);
    return inputs > 0 ? 0 : 1;
}
