#include "app/startup/startup_options.h"

#include "foundation/files/file.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

enum class Switch {
    NoCheck,
    Check,
    Version,
    Console,
    NoConsole,
    TestRecording,
    TestSaveImage,
    CanvasX,
    CanvasY,
    AppWidth,
    AppHeight,
    Speed,
    Loop
};

struct SwitchName {
    const char16_t* name;
    Switch which;
};

// Compared in this order; the first that matches wins.
const SwitchName kSwitches[] = {
    {u"/NOCHECK", Switch::NoCheck},
    {u"/CHECK", Switch::Check},
    {u"/VERSION", Switch::Version},
    {u"/CONSOLE", Switch::Console},
    {u"/NOCONSOLE", Switch::NoConsole},
    {u"/TESTRECORDING=", Switch::TestRecording},
    {u"/TESTSAVEIMAGE=", Switch::TestSaveImage},
    {u"/CANVASX=", Switch::CanvasX},
    {u"/CANVASY=", Switch::CanvasY},
    {u"/AppWidth=", Switch::AppWidth},
    {u"/AppHeight=", Switch::AppHeight},
    {u"/Speed=", Switch::Speed},
    {u"/Loop=", Switch::Loop},
};

// The switch the argument names, with its value for the "=" kind.
const SwitchName* matchSwitch(const kyString::IString& argument, kyString::IString& value)
{
    for (const SwitchName& candidate : kSwitches) {
        const kyString::IString name(candidate.name);
        const bool prefix = name[name.length() - 1] == u'=';
        if (prefix ? argument.length() < name.length() : argument.length() != name.length())
            continue;
        if (argument.substring(0, name.length()).compareNoCase(name) != 0)
            continue;
        value = argument.substring(name.length());
        return &candidate;
    }
    return nullptr;
}

// Leading white space and a sign, then digits up to the first other
// character, as the C library reads an integer; nothing when no digit came.
std::optional<int> leadingInteger(const kyString::IString& text)
{
    const std::string narrow = text.asUTF8();
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(narrow.c_str(), &end, 10);
    if (end == narrow.c_str() || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

// The number at the front of the text, in the "C" convention whatever the
// locale.
std::optional<double> leadingNumber(const kyString::IString& text)
{
    const std::string narrow = text.asUTF8();
    const char* p = narrow.c_str();
    const char* end = p + narrow.size();
    while (p != end && (*p == ' ' || *p == '\t'))
        ++p;
    if (p != end && *p == '+')
        ++p;
    double value = 0;
    const std::from_chars_result read = std::from_chars(p, end, value, std::chars_format::fixed);
    if (read.ec != std::errc())
        return std::nullopt;
    return value;
}

template <class T>
void keepParsed(std::optional<T>& option, const std::optional<T>& parsed)
{
    if (parsed)
        option = parsed;
}

}  // namespace

kyString::IString ZnStartupOptions::firstFile() const { return files.empty() ? kyString::IString() : files.front(); }

ZnStartupOptions parseStartupArguments(const std::vector<kyString::IString>& arguments)
{
    ZnStartupOptions options;
    for (const kyString::IString& argument : arguments) {
        if (argument.isEmpty() || argument[0] != u'/') {
            kyString::IString file = argument;
            file.replaceAll(kyString::IString(u"\\"), kyString::IString(u"/"));
            options.files.push_back(file);
            continue;
        }
        kyString::IString value;
        const SwitchName* matched = matchSwitch(argument, value);
        if (!matched) {
            // Here an absolute path starts with the switch character too: one
            // that names a file is the file, anything else an unknown switch.
            if (kyOS::fileExists(argument.asWChar()))
                options.files.push_back(argument);
            continue;
        }
        switch (matched->which) {
        case Switch::NoCheck:
            options.noInstanceCheck = true;
            break;
        case Switch::Check:
            options.noInstanceCheck = false;
            break;
        case Switch::Version:
            options.printVersion = true;
            break;
        case Switch::Console:
            options.console = true;
            break;
        case Switch::NoConsole:
            options.console = false;
            break;
        case Switch::TestRecording:
            options.testRecording = value;
            options.noInstanceCheck = true;
            break;
        case Switch::TestSaveImage:
            options.testSaveImage = value;
            break;
        case Switch::CanvasX:
            keepParsed(options.canvasWidth, leadingInteger(value));
            break;
        case Switch::CanvasY:
            keepParsed(options.canvasHeight, leadingInteger(value));
            break;
        case Switch::AppWidth:
            keepParsed(options.applicationWidth, leadingInteger(value));
            break;
        case Switch::AppHeight:
            keepParsed(options.applicationHeight, leadingInteger(value));
            break;
        case Switch::Speed:
            keepParsed(options.playbackSpeed, leadingInteger(value));
            break;
        case Switch::Loop:
            keepParsed(options.loopCount, leadingNumber(value));
            break;
        }
    }
    return options;
}
