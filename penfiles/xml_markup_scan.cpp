#include "penfiles/xml_markup_scan.h"

#include <algorithm>

namespace Epos {

namespace {

// Position after the end marker, or the end of the text.
size_t skipPast(const std::string& text, size_t from, const char* marker)
{
    size_t at = text.find(marker, from);
    return at == std::string::npos ? text.size() : at + std::char_traits<char>::length(marker);
}

bool startsAt(const std::string& text, size_t at, const char* prefix)
{
    return text.compare(at, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Position after the '>' that ends the tag opened at `at`, past quoted
// attribute values (a quote opens one only after '=', as in TinyXML), or the
// end of the text; whether the tag closes itself.
size_t skipTag(const std::string& text, size_t at, bool& empty)
{
    size_t i = at + 1;
    char quote = 0;
    char lastMark = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if ((c == '"' || c == '\'') && lastMark == '=') {
            quote = c;
        } else if (c == '>') {
            break;
        }
        if (!quote && c != ' ' && c != '\t' && c != '\n' && c != '\r')
            lastMark = c;
    }
    empty = i < text.size() && text[i - 1] == '/';
    return i < text.size() ? i + 1 : i;
}

}  // namespace

XmlMarkupScan scanXmlMarkup(const std::string& text, size_t longText)
{
    XmlMarkupScan scan;
    int depth = 0;
    size_t textStart = 0;
    size_t at = 0;
    while ((at = text.find('<', textStart)) != std::string::npos) {
        if (depth > 0 && at - textStart >= longText)
            scan.longTexts.push_back({textStart, at});
        if (startsAt(text, at, "<!--")) {
            at = skipPast(text, at + 4, "-->");
        } else if (startsAt(text, at, "<![CDATA[")) {
            at = skipPast(text, at + 9, "]]>");
        } else if (startsAt(text, at, "<?") || startsAt(text, at, "<!")) {
            // TinyXML ends declarations and unknown markup at the first '>'.
            at = skipPast(text, at + 2, ">");
        } else if (startsAt(text, at, "</")) {
            if (depth > 0)
                --depth;
            at = skipPast(text, at + 2, ">");
        } else {
            scan.deepest = std::max(scan.deepest, ++depth);
            bool empty = false;
            at = skipTag(text, at, empty);
            if (empty)
                --depth;
        }
        textStart = at;
    }
    return scan;
}

}  // namespace Epos
