// A Windows Installer library for the handler tests: installing or patching
// records the call, sends the scripted messages to the external handler and
// answers the scripted result.
#include "platform/msi/msi_api.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// One instance serves the loaded library. Nothing here clears calls, answers or messages, so a
// test that wants them empty needs the library loaded afresh.
struct Script {
    MSIUINT result = 0;
    std::vector<std::pair<MSIUINT, std::u16string>> messages;
    std::string calls;
    std::string answers;
    int internalLevel = msi::kUiLevelDefault;
    INSTALLUI_HANDLERW handler = nullptr;
    MSIDWORD filter = 0;
    void* context = nullptr;
};

Script& script()
{
    static Script instance;
    return instance;
}

// Null gives an empty text, and each UTF-16 unit from 128 up becomes one '?'.
std::string narrow(const char16_t* text)
{
    std::string out;
    for (; text && *text; ++text)
        out += static_cast<char>(*text < 128 ? *text : '?');
    return out;
}

// The call is recorded before the messages go out. The messages stay queued, so a second call
// sends them again.
MSIUINT run(const std::string& call)
{
    Script& s = script();
    s.calls += call + "\n";
    for (const auto& message : s.messages) {
        // The top byte of the kind selects the filter bit: 0x05000000 gives 1u << 5. Flags in the
        // lower bytes do not change it, and the top byte has to stay below 32 for the shift to be
        // defined.
        const MSIDWORD bit = 1u << (message.first >> 24);
        if (s.handler && (s.filter & bit))
            s.answers += std::to_string(s.handler(s.context, message.first, message.second.c_str())) + " ";
    }
    return s.result;
}

}  // namespace

FAKE_EXPORT void FakeMsiSetResult(MSIUINT result) { script().result = result; }

FAKE_EXPORT void FakeMsiAddMessage(MSIUINT kind, const char16_t* text) { script().messages.emplace_back(kind, text); }

// The pointer reaches into the recorded string, so it has to be copied before the next call is
// recorded.
FAKE_EXPORT const char* FakeMsiCalls() { return script().calls.c_str(); }

FAKE_EXPORT const char* FakeMsiAnswers() { return script().answers.c_str(); }

FAKE_EXPORT int FakeMsiInternalLevel() { return script().internalLevel; }

FAKE_EXPORT int MsiSetInternalUI(int level, void**)
{
    const int previous = script().internalLevel;
    script().internalLevel = level;
    return previous;
}

// Handler, filter and context are replaced together, but the caller gets back just the earlier
// handler.
FAKE_EXPORT INSTALLUI_HANDLERW MsiSetExternalUIW(INSTALLUI_HANDLERW handler, MSIDWORD filter, void* context)
{
    Script& s = script();
    INSTALLUI_HANDLERW previous = s.handler;
    s.handler = handler;
    s.filter = filter;
    s.context = context;
    return previous;
}

FAKE_EXPORT MSIUINT MsiInstallProductW(const char16_t* package, const char16_t* commandLine)
{
    return run("install|" + narrow(package) + "|" + narrow(commandLine));
}

FAKE_EXPORT MSIUINT MsiApplyPatchW(const char16_t* patch, const char16_t*, int, const char16_t* commandLine)
{
    return run("patch|" + narrow(patch) + "|" + narrow(commandLine));
}

FAKE_EXPORT MSIUINT MsiCloseHandle(MSIHANDLE) { return 0; }

// The version the tests give the runtime, from the environment.
FAKE_EXPORT const char* QmMsiFileVersion() { return std::getenv("QM_FAKE_MSI_VERSION"); }
