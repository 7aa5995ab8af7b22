// Fuzz target: reads a mutated brush preset document into a library, in
// load and in import mode, and writes the result back out.
#include "brushes/library/brush_library.h"
#include "brushes/library/brush_preset_io.h"
#include "cmake/fuzz_sandbox.h"

#include <cstdint>

namespace {

const qm_fuzz::Sandbox& scratch()
{
    static const qm_fuzz::Sandbox sandbox("brushpresets", "presets.xml");
    return sandbox;
}

kyString::IString utf8(const std::string& text) { return kyString::IString(text.c_str(), kyString::UTF8Encoding); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const qm_fuzz::Sandbox& box = scratch();
    if (!box.writeInput(data, size))
        return 0;
    for (bool importMode : {false, true}) {
        ZnBrushLibrary library;
        ZnBrushPresetIO io(importMode);
        io.readFile(library, utf8(box.inputPath()));
        io.readFile(library, utf8(box.inputPath()));
        io.writeLibraryFile(library, utf8(box.sandbox() + "/out.xml"));
    }
    box.checkOuterFolder();
    box.clearSandbox();
    return 0;
}
