// payloadtool: lists, unpacks and writes payload packages.
//
//   payloadtool [--marker=TEXT] list PACKAGE
//   payloadtool [--marker=TEXT] unpack PACKAGE TARGET [NAME]
//   payloadtool [--marker=TEXT] write OUTPUT DESCRIPTION
//
// A description has one tab-separated entry per line:
//   stub <name>             search <folders separated by ;>
//   group <name> <directory> <parent>
//   file <name> <source path> <group>
//   custom <text>           text <group> <text>
// Empty lines and lines starting with '#' are skipped.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "installer/libraries/payload/payload.h"
#include "installer/libraries/payload/text_encodings.h"

namespace {

constexpr const char* kDefaultMarker = "pAyLodE";

int usage()
{
    std::cerr << "usage: payloadtool [--marker=TEXT] list PACKAGE\n"
                 "       payloadtool [--marker=TEXT] unpack PACKAGE TARGET [NAME]\n"
                 "       payloadtool [--marker=TEXT] write OUTPUT DESCRIPTION\n";
    return 2;
}

int failed(const TPayload& package, const char* what)
{
    std::cerr << "payloadtool: " << what << " failed with error " << package.lastError() << "\n";
    return 1;
}

std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, '\t');)
        out.push_back(field);
    return out;
}

int list(TPayload& package, const char* path)
{
    if (!package.open(path))
        return failed(package, "open");
    std::cout << "files " << package.fileCount() << " groups " << package.groupCount() << " bytes "
              << package.size(TStr(), 1) << "\n";
    const TStr custom = package.customData();
    if (!custom.isEmpty())
        std::cout << "custom " << custom.utf8() << "\n";
    return 0;
}

int unpack(TPayload& package, const char* path, const char* target, const char* name)
{
    if (!package.open(path))
        return failed(package, "open");
    if (!package.unpack(TStr(name, std::strlen(name), payload::kUtf8),
                        TStr(target, std::strlen(target), payload::kUtf8)))
        return failed(package, "unpack");
    return 0;
}

int write(TPayload& package, const char* output, const char* description)
{
    std::ifstream in(description);
    if (!in) {
        std::cerr << "payloadtool: cannot read " << description << "\n";
        return 1;
    }
    auto text = [](const std::string& s) { return TStr(s.data(), s.size(), payload::kUtf8); };
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> f = fields(line);
        f.resize(4);
        bool ok = true;
        if (f[0] == "stub")
            package.setStubName(text(f[1]));
        else if (f[0] == "search")
            package.setStubSearchPath(text(f[1]));
        else if (f[0] == "group")
            ok = package.addGroup(text(f[1]), text(f[2]), text(f[3]), 0, 0);
        else if (f[0] == "file")
            ok = package.addFile(text(f[1]), text(f[2]), text(f[3]), 0);
        else if (f[0] == "custom")
            package.setCustomText(text(f[1]), 0);
        else if (f[0] == "text")
            package.setGroupText(text(f[1]), text(f[2]));
        else
            ok = false;
        if (!ok) {
            std::cerr << "payloadtool: " << description << ":" << lineNumber << ": bad entry\n";
            return 1;
        }
    }
    return package.write(text(output)) ? 0 : failed(package, "write");
}

}  // namespace

int main(int argc, char** argv)
{
    std::string marker = kDefaultMarker;
    int first = 1;
    if (argc > 1 && std::strncmp(argv[1], "--marker=", 9) == 0) {
        marker = argv[1] + 9;
        first = 2;
    }
    const int count = argc - first;
    if (count < 2)
        return usage();
    const std::string command = argv[first];
    TPayload package(TStr(marker.c_str()));
    if (command == "list" && count == 2)
        return list(package, argv[first + 1]);
    if (command == "unpack" && (count == 3 || count == 4))
        return unpack(package, argv[first + 1], argv[first + 2], count == 4 ? argv[first + 3] : "");
    if (command == "write" && count == 3)
        return write(package, argv[first + 1], argv[first + 2]);
    return usage();
}
