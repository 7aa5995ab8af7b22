/*
 * Runs one byte buffer through a pen-file reader in memory, then reads back the samples it
 * produced. Logging is turned down first, and the return value is 0 whatever the parse made of the
 * input.
 */
#include "penfiles/fuzz/fuzz_entries.h"

#include "penfiles/epos_log.h"
#include "penfiles/inkml_definitions.h"
#include "penfiles/inkml_serializers.h"
#include "penfiles/wpi_parser.h"

#include <string>

namespace penfiles_fuzz {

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

void quietLog()
{
    // Logging every malformed input would only slow the search down.
    Epos::setLogThreshold(-1);
}

}  // namespace

int fuzzWpiParser(const uint8_t* data, size_t size)
{
    quietLog();
    Epos::WpiParser parser(u"");
    parser.parseBytes(data, size);
    // The volatile store keeps the compiler from dropping a walk whose sum nothing else uses.
    volatile double sink = touch(*parser.document().get());
    (void)sink;
    return 0;
}

int fuzzWacReader(const uint8_t* data, size_t size)
{
    quietLog();
    // Declared before the reader, which is given its address, so that it is destroyed after it.
    Epos::Document document;
    Epos::InkMLDefinitions definitions;
    Epos::DocumentSerializer reader(&document);
    // The explicit size keeps a zero byte inside the input from ending the text early.
    reader.DeSerializeText(std::string(reinterpret_cast<const char*>(data), size), &definitions);
    volatile double sink = touch(document);
    (void)sink;
    return 0;
}

}  // namespace penfiles_fuzz
