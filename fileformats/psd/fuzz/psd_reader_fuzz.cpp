// Fuzz target: a mutated PSD file is parsed, every channel of every record
// and the merged image are decoded, and the document and flat-image reads
// run over it.
#include "fileformats/psd/psd_reader.h"
#include "fileformats/psd/psd_stream.h"

#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static std::string path;
    if (path.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        path = std::string(tmp && *tmp ? tmp : "/tmp") + "/psd-fuzz-" + std::to_string(::getpid()) + ".psd";
        std::atexit([] { std::remove(path.c_str()); });
        // Small documents are enough to reach every path quickly.
        setPsdLayerPixelLimit(1 << 22);
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    if (PsdStream* stream = PsdStream::open(path)) {
        std::vector<std::uint8_t> buffer;
        for (int r = 0; const PsdLayerRecord* record = PsdStream::layerRecord(stream, r); ++r)
            for (int c = 0; c < int(record->channels.size()) && record->area <= (1 << 20); ++c) {
                buffer.assign(std::size_t(std::max<std::int64_t>(record->area, 1)), 0);
                PsdStream::readChannel(stream, r, c, buffer.data(), buffer.size());
            }
        if (const PsdHeader* h = PsdStream::header(stream)) {
            const std::uint64_t bytes = std::uint64_t(h->columns) * h->rows * h->channels;
            if (bytes > 0 && bytes <= (1u << 22)) {
                buffer.assign(std::size_t(bytes), 0);
                PsdStream::readMergedImage(stream, int(h->columns), int(h->rows), buffer.data(), buffer.size());
            }
        }
        PsdStream::close(stream);
    }
    readPsdDocument(path, nullptr, nullptr);
    readPsdFlatImage(path);
    return 0;
}
