#include "tools/pads/canvas_readout.h"

#include "canvas/view/layer_stack_view.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "services/resources/resource_manager.h"
#include "tools/core/current_stack_view.h"
#include "windows/drawing/draw_image.h"

#include <cctype>
#include <cstdio>
#include <string>

namespace {

constexpr int kTopMargin = 12;

// A badge overlay of the stack view that shows the stack's view now.
class BadgeReadout : public ZnCanvasReadoutPort {
public:
    void show(const kyString::IString& text) override
    {
        ZnLSVBase* view = currentStackView();
        if (text == m_text && m_badge && view == m_view)
            return;
        hide();
        m_text = text;
        if (!view || text.isEmpty())
            return;
        const float scale = view->displayScale();
        m_badge = createScaledTextBadgeImage(nullptr, text, scale > 0.0f ? scale : 1.0f);
        if (!m_badge)
            return;
        paintcore::LayerStack* stack = paintcore::PaintManager::Instance().GetCurrentLayerStack();
        ilImage* viewImage = stack ? stack->GetViewImage() : nullptr;
        ilSize viewSize, badgeSize;
        if (viewImage)
            viewImage->getSize(viewSize);
        m_badge->getSize(badgeSize);
        const int x = (viewSize.x - badgeSize.x) / 2;
        const int y = viewSize.y - badgeSize.y - int(float(kTopMargin) * scale);
        m_view = view;
        view->addOverlayImage(m_badge.get(), x, y, false, 1.0f, true);
    }
    void hide() override
    {
        if (m_badge && m_view && m_view == currentStackView())
            m_view->removeOverlayImage(m_badge.get(), false, true);
        m_badge = nullptr;
        m_view = nullptr;
        m_text = kyString::IString();
    }
    kyString::IString text() const override { return m_text; }

private:
    kyString::IString m_text;
    ilImageRef m_badge;
    ZnLSVBase* m_view = nullptr;
};

BadgeReadout& badgeReadout()
{
    static BadgeReadout readout;
    return readout;
}

ZnCanvasReadoutPort* g_readout = nullptr;

}  // namespace

ZnCanvasReadoutPort& canvasReadout() { return g_readout ? *g_readout : badgeReadout(); }

void setCanvasReadout(ZnCanvasReadoutPort* readout) { g_readout = readout; }

kyString::IString localizedReadoutText(const char16_t* text)
{
    kyResourceManager* resources = kyResourceManager::instance();
    return resources ? resources->localizedString(kyString::IString(text)) : kyString::IString(text);
}

namespace {

// One conversion, of a float with optional width and precision; "%%" aside.
bool isSingleFloatFormat(const std::string& pattern)
{
    int conversions = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%')
            continue;
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < pattern.size() && (std::isdigit(static_cast<unsigned char>(pattern[j])) || pattern[j] == '.'))
            ++j;
        if (j >= pattern.size() || pattern[j] != 'f')
            return false;
        ++conversions;
        i = j;
    }
    return conversions == 1;
}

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
