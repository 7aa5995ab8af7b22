#pragma once
// One pass over XML text that finds its markup as TinyXML delimits it: how
// deep elements nest, and where long runs of character data lie.
#include <cstddef>
#include <string>
#include <vector>

namespace Epos {

struct TextSpan {
    size_t begin = 0;
    size_t end = 0;
};

struct XmlMarkupScan {
    // The deepest nesting of elements that the text opens; markup inside
    // comments, CDATA sections, processing instructions, declarations and
    // quoted attribute values does not count.
    int deepest = 0;
    // The runs of character data, at least `longText` bytes each, that stand
    // inside an element and end where markup starts, in text order.
    std::vector<TextSpan> longTexts;
};

XmlMarkupScan scanXmlMarkup(const std::string& text, size_t longText);

}  // namespace Epos
