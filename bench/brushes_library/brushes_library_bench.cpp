// The brush library's start-up work: building the built-in sets, and the
// preset file of the built-ins plus 1000 custom brushes written and read.
// Reading is set beside libxml2 parsing the same bytes into a tree
// (reference) and Python's xml.etree (python, wall time of its own loop).
// Ours and libxml2 on one thread. Clock: wall time (Python's row times its own
// loop by the wall clock too).
#include "brushes/library/brush_library.h"
#include "brushes/library/brush_preset_io.h"
#include "ratio_reporter.h"
#include "scratch_folder.h"

#include <libxml/parser.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

using kyString::IString;

namespace {

std::string folder()
{
    static const BenchScratchFolder path("brushbench");
    return path.path();
}

IString utf8(const std::string& text) { return IString(text.c_str(), kyString::UTF8Encoding); }

void fillLibrary(ZnBrushLibrary& library)
{
    library.buildDefaultGroups();
    library.buildDefaultQuickGroup();
    int group = -1;
    for (int i = 0; i < 1000; ++i) {
        if (i % 36 == 0)
            library.findOrAddGroup(IString(), group, false);
        int id = 0;
        library.copyBrushAsCustom(group, id, 100 + i % 18, false);
    }
}

// The preset file of the benchmark, written once.
const std::string& presetFile()
{
    static std::string path = [] {
        ZnBrushLibrary library;
        fillLibrary(library);
        std::string file = folder() + "/brushPresets.xml";
        ZnBrushPresetIO(false).writeLibraryFile(library, utf8(file));
        return file;
    }();
    return path;
}

void BM_BuildBuiltIns(benchmark::State& state)
{
    for (auto _ : state) {
        ZnBrushLibrary library;
        library.buildDefaultGroups();
        library.buildDefaultQuickGroup();
        benchmark::DoNotOptimize(library.groupCount());
    }
}
BENCHMARK(BM_BuildBuiltIns)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WritePresetFile(benchmark::State& state)
{
    ZnBrushLibrary library;
    fillLibrary(library);
    const IString path = utf8(folder() + "/written.xml");
    for (auto _ : state)
        benchmark::DoNotOptimize(ZnBrushPresetIO(false).writeLibraryFile(library, path));
}
BENCHMARK(BM_WritePresetFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadPresetFile_ours(benchmark::State& state)
{
    const IString path = utf8(presetFile());
    for (auto _ : state) {
        state.PauseTiming();
        auto* library = new ZnBrushLibrary();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ZnBrushPresetIO(false).readFile(*library, path));
        state.PauseTiming();
        delete library;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadPresetFile_ours)->Name("ReadPresetFile/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadPresetFile_reference(benchmark::State& state)
{
    std::ifstream in(presetFile(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        xmlDocPtr document =
            xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "brushPresets.xml", nullptr, XML_PARSE_NONET);
        benchmark::DoNotOptimize(document);
        xmlFreeDoc(document);
    }
}
BENCHMARK(BM_ReadPresetFile_reference)->Name("ReadPresetFile/reference")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadPresetFile_python(benchmark::State& state)
{
    const std::string command = std::string("/usr/bin/python3 " QM_ETREE_TIMER " ") + presetFile() + " 5";
    for (auto _ : state) {
        double seconds = 0;
        if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
            if (std::fscanf(pipe, "%lf", &seconds) != 1)
                seconds = 0;
            ::pclose(pipe);
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_ReadPresetFile_python)
    ->Name("ReadPresetFile/python")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

QM_BENCHMARK_MAIN();
