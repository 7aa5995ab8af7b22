// The bridge program the answer fuzz target runs: it answers every request
// with the bytes of the file that QM_FUZZ_BRIDGE_ANSWER names, whatever
// was asked. That file holds a flag byte, then the response record (cut
// short when the file is), then the bytes of a pixel file. With flag 1 the
// pixel bytes go into a new "QMP" file in the temporary folder, whose path
// the response then names; with flag 2 as well, that file is cut or padded
// to the size the response's header announces (up to 256 x 256 pixels).
#include "fileformats/bridge/bridge_record.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<char> slurp(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The path in a UTF-16 field; only ASCII paths are made by the client here.
std::string fieldPath(const char* record, std::size_t offset, std::size_t units)
{
    std::string path;
    for (std::size_t i = 0; i < units; ++i) {
        const unsigned low = static_cast<unsigned char>(record[offset + 2 * i]);
        const unsigned high = static_cast<unsigned char>(record[offset + 2 * i + 1]);
        if (low == 0 && high == 0)
            return path;
        if (high != 0 || low > 0x7F)
            return std::string();
        path.push_back(char(low));
    }
    return std::string();
}

void setFieldPath(std::vector<char>& record, std::size_t offset, std::size_t units, const std::string& path)
{
    for (std::size_t i = 0; i < units; ++i) {
        const char unit = i < path.size() ? path[i] : '\0';
        record[offset + 2 * i] = unit;
        record[offset + 2 * i + 1] = '\0';
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const char* answerPath = std::getenv("QM_FUZZ_BRIDGE_ANSWER");
    if (argc != 3 || !answerPath)
        return 2;
    const std::vector<char> request = slurp(argv[2]);
    if (request.size() != sizeof(BridgeRecord))
        return 2;
    const std::string responsePath =
        fieldPath(request.data(), offsetof(BridgeRecord, responsePath), BridgeRecord::kPathUnits);
    const std::vector<char> answer = slurp(answerPath);
    if (responsePath.empty() || answer.empty())
        return 2;
    const unsigned flags = static_cast<unsigned char>(answer[0]);
    const std::size_t recordBytes = std::min(answer.size() - 1, sizeof(BridgeRecord));
    std::vector<char> response(answer.begin() + 1, answer.begin() + 1 + std::ptrdiff_t(recordBytes));
    std::vector<char> pixels(answer.begin() + 1 + std::ptrdiff_t(recordBytes), answer.end());

    if ((flags & 1) && response.size() == sizeof(BridgeRecord)) {
        const char* tmp = std::getenv("TMPDIR");
        std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/QMPXXXXXX";
        const int fd = ::mkstemp(&name[0]);
        if (fd < 0)
            return 2;
        if (flags & 2) {
            std::int32_t size[2];
            std::memcpy(size, response.data(), sizeof size);
            if (size[0] > 0 && size[1] > 0 && size[0] <= 256 && size[1] <= 256)
                pixels.resize(std::size_t(size[0]) * std::size_t(size[1]) * 4);
        }
        const bool written = pixels.empty() || ::write(fd, pixels.data(), pixels.size()) == ssize_t(pixels.size());
        ::close(fd);
        if (!written)
            return 2;
        setFieldPath(response, offsetof(BridgeRecord, pixelPath), BridgeRecord::kPathUnits, name);
    }
    std::FILE* out = std::fopen(responsePath.c_str(), "wb");
    if (!out)
        return 2;
    std::fwrite(response.data(), 1, response.size(), out);
    return std::fclose(out) == 0 ? 0 : 2;
}
