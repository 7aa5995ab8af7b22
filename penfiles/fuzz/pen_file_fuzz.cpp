// Fuzz target: a mutated pen document read at file level, the way the
// importer opens one: the first byte chooses the format (even WPI, odd
// WAC), the rest is written to a file that the reader then opens, reads
// within its size cap and parses.
#include "penfiles/epos_log.h"
#include "penfiles/inkml_file.h"
#include "penfiles/wpi_parser.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Walks the whole document, so that every stored value is read.
double touch(const Epos::Document& document)
{
    double sum = 0;
    for (const Epos::Layer& layer : document.elements)
        for (const Epos::Stroke& stroke : layer.elements)
            for (const Epos::Point& point : stroke.elements)
                sum += point.x.get() + point.y.get() + point.pressure.get();
    return sum;
}

const std::string& scratchFile()
{
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pen-file-fuzz-XXXXXX";
        const int fd = ::mkstemp(&pattern[0]);
        if (fd < 0)
            std::abort();
        ::close(fd);
        return pattern;
    }();
    static const bool removed = std::atexit([] { std::remove(path.c_str()); }) == 0;
    (void)removed;
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // Logging every malformed input would only slow the search down.
    Epos::setLogThreshold(-1);
    const std::string& path = scratchFile();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);
    volatile double sink = 0;
    if (data[0] % 2 == 0) {
        Epos::WpiParser parser(path.c_str());
        sink = touch(*parser.document().get());
    } else {
        Epos::InkMLFile document(path.c_str());
        if (document.isLoaded())
            sink = touch(*document.getDocument().get());
    }
    (void)sink;
    return 0;
}
