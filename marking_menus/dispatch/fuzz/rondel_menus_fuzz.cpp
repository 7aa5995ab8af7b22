// Fuzz target: one mutated input read as a Rondel menu file into a store of
// its own, which is written and read again; the second writing must equal
// the first.
#include "cmake/fuzz_sandbox.h"
#include "marking_menus/dispatch/rondel_mm_io.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Reads in binary so that the comparison is byte for byte. A file that cannot be opened gives an
// empty string.
std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

kyOS::Filename folderName(const std::string& path)
{
    return kyOS::Filename(kyString::IString(path.c_str(), kyString::UTF8Encoding));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Static, so one sandbox serves every input of the process; its contents are cleared at the
    // end of each run.
    static const qm_fuzz::Sandbox box("rondel-menus", "input");
    ::mkdir(box.sandbox().c_str(), 0700);
    const std::string folder = box.sandbox();
    {
        // The block closes the stream, so the whole input is on disk before it is read.
        std::ofstream out(folder + "/RondelMMDefinition.xml", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    ZnRondelMMIO io;
    io.setDirectory(folderName(folder));
    kyPersistentDataMap store;
    io.read(store);
    // Whatever the file says, the reader must not deliver more than eight commands in a menu.
    // Fewer are accepted here.
    for (const auto& entry : store)
        if (auto* data = dynamic_cast<ZnRondelMMData*>(entry.second))
            if (data->definition.commands.size() > 8)
                std::abort();
    const std::string first = folder + "/first";
    ::mkdir(first.c_str(), 0700);
    io.setDirectory(folderName(first));
    // A store that cannot be written ends the check without a finding.
    if (io.write(store)) {
        kyPersistentDataMap again;
        io.setDirectory(folderName(first));
        io.read(again);
        const std::string second = folder + "/second";
        ::mkdir(second.c_str(), 0700);
        io.setDirectory(folderName(second));
        // Compares the two written files, not the input, since a damaged input may rightly be
        // tidied by the first writing.
        if (io.write(again) && slurp(first + "/RondelMMDefinition.xml") != slurp(second + "/RondelMMDefinition.xml")) {
            std::fprintf(stderr, "rondel menus fuzz: a written menu file reads back otherwise\n");
            std::abort();
        }
    }
    box.checkOuterFolder();
    box.clearSandbox();
    return 0;
}
