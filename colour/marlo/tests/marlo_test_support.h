#pragma once
// Libraries for the model's tests: the one the program builds from its
// built-in texts, and small ones from texts a test writes.
#include "colour/marlo/marlo_color_library.h"
#include "colour/marlo/marlo_color_readers.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"

#include <memory>
#include <string>

// The program's library; the registry must hold what the test wants merged
// before the first call.
inline ZnMarloColorLibrary& builtInLibrary()
{
    if (!kyResourceManager::instance()) {
        auto* manager = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
        manager->setProgramModule(w32::GetModuleHandleW(nullptr));
    }
    return *ZnMarloColorLibrary::instance();
}

inline kyString::IString utf8Text(const std::string& text)
{
    return kyString::IString(text.c_str(), kyString::UTF8Encoding);
}

inline std::unique_ptr<ZnMarloColorLibrary> libraryFrom(const std::string& colors, const std::string& groups)
{
    return std::make_unique<ZnMarloColorLibrary>(
        readMarloColorList(utf8Text("<Colors>" + colors + "</Colors>")),
        readMarloGroupList(utf8Text("<ColorGroups>" + groups + "</ColorGroups>")));
}

// Colours A to F (A's complementary colours are B, C, D, E, F, X and B again;
// X names no colour), in one Illustration set "I1" = A B C and one Design
// set "D1" = D E F A.
inline std::unique_ptr<ZnMarloColorLibrary> smallLibrary()
{
    return libraryFrom(
        "<Color Number=\"A\" Name=\"Alder\" R=\"10\" G=\"20\" B=\"30\"><Complementary>B</Complementary>"
        "<Complementary>X</Complementary><Complementary>C</Complementary><Complementary>D</Complementary>"
        "<Complementary>E</Complementary><Complementary>F</Complementary></Color>"
        "<Color Number=\"B\" Name=\"Birch\" R=\"40\" G=\"50\" B=\"60\"/>"
        "<Color Number=\"C\" Name=\"Cedar\" R=\"70\" G=\"80\" B=\"90\"/>"
        "<Color Number=\"D\" Name=\"Dogwood\" R=\"1\" G=\"2\" B=\"3\"><Complementary>A</Complementary></Color>"
        "<Color Number=\"E\" Name=\"Elm\" R=\"4\" G=\"5\" B=\"6\"/>"
        "<Color Number=\"F\" Name=\"Fir\" R=\"7\" G=\"8\" B=\"9\"/>",
        "<ColorGroup Name=\"I1\" R=\"1\" G=\"1\" B=\"1\" Category=\"Illustration\"><Color>A</Color><Color>B</Color>"
        "<Color>C</Color></ColorGroup>"
        "<ColorGroup Name=\"D1\" R=\"2\" G=\"2\" B=\"2\" Category=\"Design\"><Color>D</Color><Color>E</Color>"
        "<Color>F</Color><Color>A</Color></ColorGroup>");
}

inline std::string utf8Of(const kyString::IString& text)
{
    return text.isEmpty() ? std::string() : std::string(text.asUTF8());
}
