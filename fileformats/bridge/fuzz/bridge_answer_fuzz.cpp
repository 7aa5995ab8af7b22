// Fuzz target: the program's side of the codec bridge reading the bridge's
// answers. The bridge run here answers with the input (see
// answering_bridge.cpp): a flag byte for it, then the response record and
// the bytes of a pixel file. The input's first byte chooses the request:
// a size, an opened image or a save. Whatever the answer, the client must
// leave only the pixel files it refused behind.
#include "fileformats/bridge/bridge_client.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/image/il_memory_img.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Scratch {
    Scratch()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/bridge-answer-fuzz-XXXXXX";
        if (!::mkdtemp(&pattern[0]))
            std::abort();
        root = pattern;
        temporary = root + "/tmp";
        answer = root + "/answer";
        if (::mkdir(temporary.c_str(), 0700) != 0)
            std::abort();
        // The client's and the bridge's temporary files go to a folder of
        // their own, which is emptied after each input.
        ::setenv("TMPDIR", temporary.c_str(), 1);
        ::setenv("QM_FUZZ_BRIDGE_ANSWER", answer.c_str(), 1);
        bridgeClientSettings().program = QM_ANSWERING_BRIDGE;
        bridgeClientSettings().timeoutMilliseconds = 10000;
    }
    ~Scratch()
    {
        empty();
        ::rmdir(temporary.c_str());
        ::unlink(answer.c_str());
        ::rmdir(root.c_str());
    }
    void empty() const
    {
        if (DIR* dir = ::opendir(temporary.c_str())) {
            while (dirent* entry = ::readdir(dir))
                if (entry->d_name[0] != '.')
                    ::unlink((temporary + "/" + entry->d_name).c_str());
            ::closedir(dir);
        }
    }
    std::string root, temporary, answer;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    static const Scratch scratch;
    std::FILE* file = std::fopen(scratch.answer.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);

    const std::u16string image = u"/nonexistent/picture.png";
    switch (data[0] % 3) {
    case 0: {
        int width = 0, height = 0;
        if (BridgeGetSize(image, width, height) && !bridgeSizeWithinLimits(width, height))
            std::abort();
        break;
    }
    case 1: {
        BridgeImageHeader header;
        header.clear();
        ilImageRef opened(BridgeOpenFromFile(image, u"PNG", &header));
        if (opened) {
            if (!bridgeSizeWithinLimits(opened->getXsize(), opened->getYsize()))
                std::abort();
        }
        break;
    }
    default: {
        ilImageRef picture(new ilMemoryImg(ilSize(3, 2, 1, 4), ilUInt8, ilInterleaved));
        BridgeSaveToFile(picture.get(), image, u"PNG", nullptr);
        break;
    }
    }
    scratch.empty();
    return 0;
}
