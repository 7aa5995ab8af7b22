#include "app/startup/process_arguments.h"

namespace {

std::vector<kyString::IString>& arguments()
{
    static std::vector<kyString::IString> list;
    return list;
}

}  // namespace

void setProcessArguments(int argc, const char* const* argv)
{
    arguments().clear();
    for (int i = 0; i < argc && argv[i]; ++i)
        arguments().emplace_back(argv[i], kyString::UTF8Encoding);
}

const std::vector<kyString::IString>& processArguments() { return arguments(); }
