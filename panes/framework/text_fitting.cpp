#include "panes/framework/text_fitting.h"

kyString::IString fitTextToWidth(const kyString::IString& text, double width, double available,
                                 const std::function<double(const kyString::IString&)>& measure)
{
    if (width <= available)
        return text;
    const int n = static_cast<int>(text.length());
    const int keep = static_cast<int>(n * available / width) - 1;
    kyString::IString shown = keep < 0 ? text : text.substring(0, static_cast<unsigned>(keep));
    shown.append(u"...");
    width = measure(shown);
    // Each round drops the dots and one character more, until only the dots
    // are left.
    while (width > available && shown.length() > 3) {
        shown = shown.substring(0, shown.length() - 4);
        shown.append(u"...");
        width = measure(shown);
    }
    return shown;
}
