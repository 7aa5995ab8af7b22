// Fuzz target: one mutated input read as a presets file (written and read
// again, the second writing equal to the first), as a colour list and as a
// group list, and a library built from the two lists.
#include "cmake/fuzz_sandbox.h"
#include "colour/marlo/marlo_color_library.h"
#include "colour/marlo/marlo_color_readers.h"
#include "colour/marlo/marlo_preset_io.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

kyString::IString utf8(const std::string& text) { return kyString::IString(text.c_str(), kyString::UTF8Encoding); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const qm_fuzz::Sandbox box("marlo", "input");
    ::mkdir(box.sandbox().c_str(), 0700);
    const std::string folder = box.sandbox();
    {
        std::ofstream out(folder + "/marloPresets.xml", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    kyMarloPresetIO io;
    io.setDirectory(kyOS::Filename(utf8(folder)));
    kyPersistentDataMap map;
    io.read(map);
    const std::string first = folder + "/first";
    ::mkdir(first.c_str(), 0700);
    io.setDirectory(kyOS::Filename(utf8(first)));
    if (io.write(map)) {
        kyPersistentDataMap again;
        io.read(again);
        const std::string second = folder + "/second";
        ::mkdir(second.c_str(), 0700);
        io.setDirectory(kyOS::Filename(utf8(second)));
        if (io.write(again) && slurp(first + "/marloPresets.xml") != slurp(second + "/marloPresets.xml")) {
            std::fprintf(stderr, "marlo fuzz: a written presets file reads back otherwise\n");
            std::abort();
        }
    }

    // The same bytes as the library's built-in texts, with the presets just
    // read as the stored custom colours.
    const kyString::IString text = utf8(std::string(reinterpret_cast<const char*>(data), size));
    for (auto& item : map)
        if (auto* preset = dynamic_cast<kyMarloPreset*>(item.second))
            kyMarloPreset::registerOrGet(preset->name(), preset->group(), preset->baseColorName())->assign(*preset);
    {
        ZnMarloColorLibrary library(readMarloColorList(text), readMarloGroupList(text));
        for (const auto& set : library.sets())
            for (const auto& entry : set.second->entries())
                entry->displayName();
    }
    kyMarloPreset::registry().deleteAll();
    box.checkOuterFolder();
    box.clearSandbox();
    return 0;
}
