// Fuzz target: a mutated preferences file ("userPreferences.xml") is read
// into a preference map, which is written and read again: the second
// writing must give the same text as the first.
#include "cmake/fuzz_sandbox.h"
#include "services/preferences/persistent_data.h"
#include "services/preferences/user_preference_io.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// A file that cannot be opened gives an empty string.
std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Static, so all runs in the process share one sandbox.
    static const qm_fuzz::Sandbox box("preferences", "input");
    ::mkdir(box.sandbox().c_str(), 0700);
    ::setenv("XDG_CONFIG_HOME", box.sandbox().c_str(), 1);
    const std::string folder = box.sandbox();
    {
        // The inner scope closes the stream, so the bytes are flushed before the file is read.
        std::ofstream out(folder + "/userPreferences.xml", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    const kyOS::Filename place(kyString::IString(folder.c_str(), kyString::UTF8Encoding));
    kyUserPreferenceIO io;
    io.setDirectory(place);
    kyPersistentDataMap map;
    // The result is ignored on purpose of the round trip: whatever entries the map holds
    // afterwards are what gets written.
    io.read(map);

    io.setFileName(kyOS::Filename("first.xml"));
    // A map that cannot be written ends the comparison without a failure.
    if (io.write(map)) {
        kyPersistentDataMap again;
        io.read(again);
        io.setFileName(kyOS::Filename("second.xml"));
        // Comparing the two written texts avoids comparing objects of different types; a setting
        // lost or altered by reading shows up as a difference. The abort is what the fuzzer
        // records as a crash.
        if (io.write(again) && slurp(folder + "/first.xml") != slurp(folder + "/second.xml")) {
            std::fprintf(stderr, "preferences fuzz: a written file reads back otherwise\n");
            std::abort();
        }
    }
    box.checkOuterFolder();
    box.clearSandbox();
    return 0;
}
