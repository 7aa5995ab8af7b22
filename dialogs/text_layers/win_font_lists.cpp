// The installed font lists of the Windows controller, read through the
// platform's GDI font enumeration.
#include "dialogs/text_layers/edit_text_layer_controller.h"
#include "platform/w32/gdi/dc.h"
#include "platform/w32/gdi/gdi_objects.h"
#include "platform/w32/text/font_families.h"

#include <cstring>
#include <map>

namespace {

std::u16string faceNameOf(const w32::LOGFONTW& font)
{
    std::u16string name;
    for (int i = 0; i < w32::LF_FACESIZE && font.lfFaceName[i]; ++i)
        name += font.lfFaceName[i];
    return name;
}

struct Collected {
    std::vector<kyString::IString>* names;
    bool familiesOnly;
};

int collectFont(const w32::LOGFONTW* font, const w32::TEXTMETRICW*, w32::DWORD fontType, w32::LPARAM data)
{
    auto* collected = reinterpret_cast<Collected*>(data);
    if (fontType != w32::TRUETYPE_FONTTYPE)
        return 1;
    const auto* described = reinterpret_cast<const w32::ENUMLOGFONTEXW*>(font);
    // Vertical-writing faces of East Asian fonts.
    const char16_t* name = collected->familiesOnly ? described->elfLogFont.lfFaceName : described->elfFullName;
    if (name[0] == u'@')
        return 1;
    const kyString::IString text(name);
    for (const kyString::IString& known : *collected->names)
        if (known.compare(text) == 0)
            return 1;
    collected->names->push_back(text);
    return 1;
}

// The screen's context: the lists do not depend on a window.
void enumerate(const w32::LOGFONTW& filter, std::vector<kyString::IString>& names, bool familiesOnly)
{
    Collected collected{&names, familiesOnly};
    w32::HDC dc = w32::GetDC(nullptr);
    w32::EnumFontFamiliesExW(dc, &filter, collectFont, w32::LPARAM(&collected), 0);
    w32::ReleaseDC(nullptr, dc);
}

// The TrueType faces of a description, read once per face name and
// character set for the process: the installed faces do not change while
// the program runs, and every text operation asks again.
const std::vector<kyString::IString>& enumeratedOnce(const w32::LOGFONTW& font)
{
    static std::map<std::pair<std::u16string, int>, std::vector<kyString::IString>> enumerated;
    const std::pair<std::u16string, int> key(faceNameOf(font), font.lfCharSet);
    auto known = enumerated.find(key);
    if (known == enumerated.end()) {
        std::vector<kyString::IString> names;
        enumerate(font, names, false);
        known = enumerated.emplace(key, std::move(names)).first;
    }
    return known->second;
}

}  // namespace

ZnWinEditTextLayerController::ZnWinEditTextLayerController() : ZnEditTextLayerController(defaultFontFamily()) {}

const std::vector<kyString::IString>& ZnWinEditTextLayerController::installedFontFamilies()
{
    m_fontNames.clear();
    w32::LOGFONTW every = {};
    every.lfCharSet = w32::DEFAULT_CHARSET;
    enumerate(every, m_fontNames, true);
    return m_fontNames;
}

const std::vector<kyString::IString>& ZnWinEditTextLayerController::enumerateFonts(const w32::LOGFONTW& font)
{
    m_fontNames = enumeratedOnce(font);
    return m_fontNames;
}

kyString::IString ZnWinEditTextLayerController::defaultFontFamily()
{
    w32::LOGFONTW gui = {};
    w32::GetObjectW(w32::GetStockObject(w32::DEFAULT_GUI_FONT), sizeof gui, &gui);
    // Called while the controller is being made: no member is touched.
    const std::vector<kyString::IString>& names = enumeratedOnce(gui);
    // No TrueType face for the interface font: the run style's own default.
    return names.empty() ? kyString::IString(u"Arial") : names.front();
}

kyString::IString ZnWinEditTextLayerController::resolveFontFamily(const kyString::IString& name)
{
    w32::LOGFONTW wanted = {};
    wanted.lfCharSet = w32::DEFAULT_CHARSET;
    const unsigned length = std::min(name.length(), unsigned(w32::LF_FACESIZE - 1));
    std::memcpy(wanted.lfFaceName, name.c_str(), length * sizeof(char16_t));
    const std::vector<kyString::IString>& names = enumerateFonts(wanted);
    return names.empty() ? defaultFontFamily() : names.front();
}
