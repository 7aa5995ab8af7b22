// qm-rc: checks a resource description against the schema and writes it as a
// pack (a language pack file) and/or as a C++ source that compiles the pack
// into a program. A depfile lists the files the description named.

#include "platform/w32/resources/description_compiler.h"
#include "platform/w32/resources/resource_pack.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Binary mode keeps pack bytes and newlines as they are. The flush comes before the state is
// tested, so a write that fails late still counts.
bool writeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return static_cast<bool>(out.flush());
}

// The array is aligned to 8, so the pack's 4-byte data offsets stay aligned in memory. The
// generated constant's initialiser registers the pack as the program starts, the comma turning the
// call into a bool.
std::string packSource(const std::vector<std::uint8_t>& pack)
{
    std::string code =
        "#include \"platform/w32/core/resource_loader.h\"\n\nnamespace {\n"
        "alignas(8) const unsigned char pack[] = {";
    // The longest piece, a newline, 255 and a comma, takes 6 chars with its terminator.
    char number[8];
    for (std::size_t i = 0; i < pack.size(); ++i) {
        std::snprintf(number, sizeof number, "%s%u,", i % 24 == 0 ? "\n" : "", pack[i]);
        code += number;
    }
    code +=
        "\n};\nconst bool registered = (w32::registerProgramResources(pack, sizeof pack), true);\n}  // namespace\n";
    return code;
}

// One make rule: the target, then the description and the files read for it, joined by escaped
// newlines.
std::string depfile(const std::string& target, const w32::CompiledDescription& compiled, const std::string& description)
{
    std::string text = target + ": " + description;
    for (const std::string& file : compiled.filesRead)
        text += " \\\n  " + file;
    return text + "\n";
}

int usage()
{
    std::fprintf(stderr, "usage: qm-rc --schema FILE [--pack FILE] [--source FILE] [--depfile FILE] DESCRIPTION\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string schema, packPath, sourcePath, depPath, description;
    for (int i = 1; i < argc; ++i) {
        // An option given last has no value, matches no branch and ends in the usage text, as does
        // a second description.
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--schema") && hasValue)
            schema = argv[++i];
        else if (!std::strcmp(argv[i], "--pack") && hasValue)
            packPath = argv[++i];
        else if (!std::strcmp(argv[i], "--source") && hasValue)
            sourcePath = argv[++i];
        else if (!std::strcmp(argv[i], "--depfile") && hasValue)
            depPath = argv[++i];
        else if (argv[i][0] != '-' && description.empty())
            description = argv[i];
        else
            return usage();
    }
    if (schema.empty() || description.empty() || (packPath.empty() && sourcePath.empty()))
        return usage();

    const w32::CompiledDescription compiled = w32::compileDescription(description, schema);
    if (!compiled.error.empty()) {
        std::fprintf(stderr, "qm-rc: %s\n", compiled.error.c_str());
        return 1;
    }
    const std::vector<std::uint8_t> pack = w32::writeResourcePack(compiled.resources);
    const std::string bytes(pack.begin(), pack.end());
    // The tests short-circuit, so the depfile comes last and is written only once the wanted
    // outputs are. Its target is the source when both were asked for, else the pack.
    if ((!packPath.empty() && !writeFile(packPath, bytes)) ||
        (!sourcePath.empty() && !writeFile(sourcePath, packSource(pack))) ||
        (!depPath.empty() &&
         !writeFile(depPath, depfile(sourcePath.empty() ? packPath : sourcePath, compiled, description)))) {
        std::fprintf(stderr, "qm-rc: cannot write the output\n");
        return 1;
    }
    return 0;
}
