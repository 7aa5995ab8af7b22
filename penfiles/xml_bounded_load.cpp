#include "penfiles/xml_bounded_load.h"

#include "penfiles/bounded_file_read.h"
#include "penfiles/xml_markup_scan.h"
#include "penfiles/xml_text_set_aside.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace Epos {

namespace {

// Shorter texts are parsed in place: setting them aside would not pay.
constexpr size_t kLongText = 64;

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

}  // namespace

XmlLoadResult loadXmlText(const std::string& text, TiXmlDocument& document)
{
    if (text.size() > kXmlMaxFileSize)
        return XmlLoadResult::TooLarge;
    // TinyXML steps over a UTF-8 sequence by its lead byte alone, so a lead
    // byte at the very end carries it past the terminator: NUL bytes after
    // a copy of the text stop it inside the buffer.
    std::string copy;
    if (!readableInPlace(text))
        copy = normalizedLineBreaks(text, 8);
    const std::string& source = copy.empty() ? text : copy;
    XmlMarkupScan scan = scanXmlMarkup(source, kLongText);
    if (scan.deepest > kXmlMaxDepth)
        return XmlLoadResult::TooDeep;
    keepWhiteSpace();
    // Nothing reads the rows and columns of nodes, and keeping them count
    // costs as much as the parse itself.
    document.SetTabSize(0);
    document.Clear();
    if (!parseWithTextsSetAside(source, std::move(scan.longTexts), document)) {
        document.Clear();
        document.Parse(source.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    }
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
