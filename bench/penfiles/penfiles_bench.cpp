// Pen-file reading speed: a WPI file of one million points, and a 20 MB WAC
// file read by our reader beside libxml2 (parse plus an XPath query for the
// traces and the same sample parsing), so the ratio shows what TinyXML and
// the model cost.
// Both on one thread. Clock: wall time.
#include "penfiles/epos_log.h"
#include "penfiles/inkml_serializers.h"
#include "penfiles/wpi_parser.h"

#include "ratio_reporter.h"

#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Writes the high byte first. Masking turns a negative value into its two's complement pair, so
// -10000 goes out as D8 F0.
void put16(std::vector<uint8_t>& out, int value)
{
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
    out.push_back(static_cast<uint8_t>(value & 0xFF));
}

// Strokes of 200 points, each point with its pressure packet.
const std::vector<uint8_t>& wpiMillionPoints()
{
    // Built on the first call and then shared. The benchmark calls this before its loop, so
    // generating the bytes is not timed.
    static std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> out = {0x01, 0x06, 0, 2, 0, 0};
        for (int i = 0; i < 1000000; ++i) {
            // Points 0, 200, 400 and so on are preceded by these six bytes, which makes 5000
            // strokes from the million points.
            if (i % 200 == 0)
                out.insert(out.end(), {0xF1, 0x03, 0x00, 0xF1, 0x03, 0x01});
            out.insert(out.end(), {0x61, 0x06});
            // The remainder is 0 to 19999, so both coordinates stay within -10000 to 9999 and fit
            // the signed 16 bits that put16 keeps.
            put16(out, (i * 7) % 20000 - 10000);
            put16(out, (i * 13) % 20000 - 10000);
            out.insert(out.end(), {0x64, 0x06, 0x01, 0x00});
            put16(out, (i * 31) % 4096);
        }
        return out;
    }();
    return bytes;
}

const std::string& wac20MB()
{
    static std::string text = [] {
        std::string out = "<?xml version=\"1.0\"?>\n<ink>\n";
        int layer = 0;
        // The fixed seed and the wrapping unsigned arithmetic give the same text on every run.
        unsigned seed = 1;
        // The size is tested only between trace groups, so the text ends with a whole group and
        // runs somewhat past 20,971,520 bytes.
        while (out.size() < 20u << 20) {
            out += "<tracegroup id=\"layer" + std::to_string(layer++) + "\">\n";
            for (int t = 0; t < 50; ++t) {
                out += "<trace contextRef=\"#default-context\">";
                for (int p = 0; p < 200; ++p) {
                    seed = seed * 1103515245u + 12345u;
                    if (p)
                        out += ',';
                    // Seven numbers a point, separated by spaces, with commas between points. The
                    // libxml2 benchmark divides its value count by seven, so the two must change
                    // together.
                    out += std::to_string(seed % 30000) + ' ' + std::to_string((seed >> 8) % 30000) + " 0 " +
                           std::to_string((seed >> 4) % 1024) + " 3 -4 " + std::to_string(p * 10);
                }
                out += "</trace>\n";
            }
            out += "</tracegroup>\n";
        }
        return out + "</ink>\n";
    }();
    return text;
}

size_t countPoints(const Epos::Document& document)
{
    size_t points = 0;
    for (const Epos::Layer& layer : document.elements)
        for (const Epos::Stroke& stroke : layer.elements)
            points += stroke.size();
    return points;
}

void BM_WpiMillionPoints(benchmark::State& state)
{
    Epos::setLogThreshold(-1);
    const std::vector<uint8_t>& bytes = wpiMillionPoints();
    size_t points = 0;
    for (auto _ : state) {
        // A new parser for each pass keeps points from piling up. Its construction, its
        // destruction and the count are timed too.
        Epos::WpiParser parser(u"");
        parser.parseBytes(bytes.data(), bytes.size());
        points = countPoints(*parser.document().get());
    }
    state.SetItemsProcessed(static_cast<int64_t>(points * state.iterations()));
}
BENCHMARK(BM_WpiMillionPoints)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Wac20MB_ours(benchmark::State& state)
{
    Epos::setLogThreshold(-1);
    const std::string& text = wac20MB();
    size_t points = 0;
    for (auto _ : state) {
        // Declared before the reader, which is given its address, so the document is destroyed
        // after it.
        Epos::Document document;
        Epos::DocumentSerializer reader(&document);
        reader.DeSerializeText(text, nullptr);
        points = countPoints(document);
    }
    state.SetItemsProcessed(static_cast<int64_t>(points * state.iterations()));
    state.SetBytesProcessed(static_cast<int64_t>(text.size() * state.iterations()));
}
BENCHMARK(BM_Wac20MB_ours)->Name("Wac20MB/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

// The same samples read from libxml2's tree, seven channels each.
void BM_Wac20MB_reference(benchmark::State& state)
{
    const std::string& text = wac20MB();
    size_t points = 0;
    for (auto _ : state) {
        points = 0;
        xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "bench.wac", nullptr,
                                      XML_PARSE_NONET | XML_PARSE_HUGE);
        xmlXPathContextPtr context = xmlXPathNewContext(doc);
        // The absolute path mirrors the nesting that wac20MB writes. Its elements carry no
        // namespace, so the plain names match.
        xmlXPathObjectPtr traces = xmlXPathEvalExpression(BAD_CAST "/ink/tracegroup/trace", context);
        std::vector<long> values;
        // libxml2 may leave the node set null when nothing matches, hence the test before its
        // count is read.
        for (int i = 0; traces->nodesetval && i < traces->nodesetval->nodeNr; ++i) {
            xmlChar* content = xmlNodeGetContent(traces->nodesetval->nodeTab[i]);
            const char* at = reinterpret_cast<const char*>(content);
            while (*at) {
                char* end;
                values.push_back(std::strtol(at, &end, 10));
                at = end;
                while (*at == ' ' || *at == ',')
                    ++at;
                // When strtol consumes nothing and no separator follows, the position has not
                // moved. Stepping over one character keeps the loop from running forever.
                if (at == end && *at)
                    ++at;
            }
            // xmlNodeGetContent returns a copy that the caller must free.
            xmlFree(content);
        }
        points = values.size() / 7;
        // The result's nodes point into the document's tree, so the document is freed last.
        xmlXPathFreeObject(traces);
        xmlXPathFreeContext(context);
        xmlFreeDoc(doc);
    }
    state.SetItemsProcessed(static_cast<int64_t>(points * state.iterations()));
    state.SetBytesProcessed(static_cast<int64_t>(text.size() * state.iterations()));
}
BENCHMARK(BM_Wac20MB_reference)->Name("Wac20MB/reference")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

QM_BENCHMARK_MAIN()
