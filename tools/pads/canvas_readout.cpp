#include "tools/pads/canvas_readout.h"

#include "services/resources/format_conversions.h"
#include "services/resources/resource_manager.h"

#include <cstdio>
#include <string>

namespace {

// Until the program installs its readout: the text is kept, nothing shown.
class KeptTextReadout : public ZnCanvasReadoutPort {
public:
    void show(const kyString::IString& text) override { m_text = text; }
    void hide() override { m_text = kyString::IString(); }
    kyString::IString text() const override { return m_text; }

private:
    kyString::IString m_text;
};

KeptTextReadout& keptTextReadout()
{
    static KeptTextReadout readout;
    return readout;
}

ZnCanvasReadoutPort* g_readout = nullptr;

}  // namespace

ZnCanvasReadoutPort& canvasReadout() { return g_readout ? *g_readout : keptTextReadout(); }

void setCanvasReadout(ZnCanvasReadoutPort* readout) { g_readout = readout; }

kyString::IString localizedReadoutText(const char16_t* text)
{
    kyResourceManager* resources = kyResourceManager::instance();
    return resources ? resources->localizedString(kyString::IString(text)) : kyString::IString(text);
}

namespace {

// One conversion, of a float with optional width and precision; "%%" aside.
bool isSingleFloatFormat(const std::string& pattern) { return formatConversions(pattern, 'f') == 1; }

}  // namespace

kyString::IString formatReadout(const char16_t* format, double value)
{
    // A translation is a file's text: only a pattern with the one number
    // conversion is used, else the program's own.
    std::string pattern = localizedReadoutText(format).asUTF8();
    if (!isSingleFloatFormat(pattern))
        pattern = kyString::IString(format).asUTF8();
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern.c_str(), value);
    return kyString::IString(buffer, kyString::UTF8Encoding);
}
