// Runs the fuzz target once over every file of the folders (or files) named
// on the command line: the seeds and the inputs that once crashed it.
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
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return 1;
}
}  // namespace

int main(int argc, char** argv)
{
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        struct stat status;
        if (::stat(argv[i], &status) != 0)
            continue;
        if (!S_ISDIR(status.st_mode)) {
            inputs += replay(argv[i]);
            continue;
        }
        DIR* dir = ::opendir(argv[i]);
        while (dirent* entry = dir ? ::readdir(dir) : nullptr)
            if (entry->d_name[0] != '.')
                inputs += replay(std::string(argv[i]) + "/" + entry->d_name);
        if (dir)
            ::closedir(dir);
    }
    std::printf("replayed %d inputs\n", inputs);
    return inputs > 0 ? 0 : 1;
}
