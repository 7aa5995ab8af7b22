#include "penfiles/xml_bounded_load.h"

#include "penfiles/bounded_file_read.h"

#include <algorithm>
#include <mutex>

namespace Epos {

namespace {

// Sample text lists depend on each blank and line break, so TinyXML must not
// fold white space. The setting is process-wide; only this code uses TinyXML.
void keepWhiteSpace()
{
    static std::once_flag once;
    std::call_once(once, [] { TiXmlBase::SetCondenseWhiteSpace(false); });
}

// The text with its line breaks as "\n" and `padding` NUL bytes after it.
std::string normalizedLineBreaks(const std::string& text, size_t padding)
{
    std::string out;
    out.reserve(text.size() + padding);
    if (text.find('\r') == std::string::npos) {
        out = text;
    } else {
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r') {
                out += '\n';
                if (i + 1 < text.size() && text[i + 1] == '\n')
                    ++i;
            } else {
                out += text[i];
            }
        }
    }
    out.append(padding, '\0');
    return out;
}

// Whether TinyXML can read the text where it lies, without a copy: no line
// break to convert, and ASCII in the last bytes, so that no step over a
// UTF-8 sequence (four bytes at most) starts close enough to the end to
// pass the terminator.
bool readableInPlace(const std::string& text)
{
    const size_t tail = std::min<size_t>(text.size(), 3);
    for (size_t i = text.size() - tail; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return text.find('\r') == std::string::npos;
}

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

}  // namespace

int xmlElementDepth(const std::string& text)
{
    int depth = 0;
    int deepest = 0;
    size_t at = 0;
    while ((at = text.find('<', at)) != std::string::npos) {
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
            deepest = std::max(deepest, ++depth);
            // To the end of the tag, past quoted attribute values (a quote
            // opens one only after '=', as in TinyXML).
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
            if (i < text.size() && text[i - 1] == '/')
                --depth;
            at = i;
        }
    }
    return deepest;
}

XmlLoadResult loadXmlText(const std::string& text, TiXmlDocument& document)
{
    if (text.size() > kXmlMaxFileSize)
        return XmlLoadResult::TooLarge;
    if (xmlElementDepth(text) > kXmlMaxDepth)
        return XmlLoadResult::TooDeep;
    keepWhiteSpace();
    // TinyXML steps over a UTF-8 sequence by its lead byte alone, so a lead
    // byte at the very end carries it past the terminator: NUL bytes after
    // a copy of the text stop it inside the buffer.
    std::string copy;
    if (!readableInPlace(text))
        copy = normalizedLineBreaks(text, 8);
    // Nothing reads the rows and columns of nodes, and keeping them count
    // costs as much as the parse itself.
    document.SetTabSize(0);
    document.Parse(copy.empty() ? text.c_str() : copy.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    return document.Error() ? XmlLoadResult::Malformed : XmlLoadResult::Loaded;
}

XmlLoadResult loadXmlFile(const std::string& path, TiXmlDocument& document)
{
    std::string text;
    switch (readBoundedFile(path, kXmlMaxFileSize, text)) {
    case FileReadResult::Unreadable:
        return XmlLoadResult::Unreadable;
    case FileReadResult::TooLarge:
        return XmlLoadResult::TooLarge;
    case FileReadResult::Read:
        break;
    }
    return loadXmlText(text, document);
}

}  // namespace Epos
