/*
 * Keeps one reference per distinct colour, so callers can use the returned raw pointer without
 * holding one themselves.
 */
#include "panes/framework/pane_colors.h"

#include "ui/color.h"

#include <cstdint>
#include <map>

kyUI::Color* sharedPaneColor(int red, int green, int blue, int alpha)
{
    static std::map<uint32_t, ky::RefPtr<kyUI::Color>> colors;
    // One byte per channel, alpha on top: 1, 1, 1, 255 gives 0xFF010101.
    const uint32_t key = (uint32_t(alpha & 0xFF) << 24) | (uint32_t(red & 0xFF) << 16) | (uint32_t(green & 0xFF) << 8) |
                         uint32_t(blue & 0xFF);
    ky::RefPtr<kyUI::Color>& color = colors[key];
    if (!color)
        kyUI::makeColor(color, red, green, blue, alpha);
    return color.get();
}
