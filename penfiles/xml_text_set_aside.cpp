#include "penfiles/xml_text_set_aside.h"

#include "penfiles/xml_document_order.h"

#include <algorithm>
#include <cstring>

namespace Epos {

namespace {

// Stands in for a text set aside: TinyXML keeps it as a text node of its
// own, and no text of the file holds it.
constexpr char kStandIn = '\x01';

// Whether TinyXML keeps the run as it stands: ASCII without an entity or a
// NUL byte (which ends its input), and not blank (blank runs are dropped).
bool keptAsItStands(const char* begin, const char* end)
{
    unsigned char changed = 0;
    for (const char* at = begin; at != end; ++at) {
        const unsigned char c = static_cast<unsigned char>(*at);
        changed |= (c & 0x80) | (c == '&') | (c == '\0');
    }
    if (changed)
        return false;
    for (const char* at = begin; at != end; ++at)
        if (!std::strchr(" \t\n\v\f\r", *at))
            return true;
    return false;
}

// The text with each span replaced by the stand-in.
std::string withStandIns(const std::string& text, const std::vector<TextSpan>& spans)
{
    std::string out;
    size_t setAside = 0;
    for (const TextSpan& span : spans)
        setAside += span.end - span.begin;
    out.reserve(text.size() - setAside + spans.size());
    size_t from = 0;
    for (const TextSpan& span : spans) {
        out.append(text, from, span.begin - from);
        out += kStandIn;
        from = span.end;
    }
    out.append(text, from, std::string::npos);
    return out;
}

// Puts the texts back in document order into the text nodes that hold
// exactly a stand-in; false unless there is one such node for each. Such a
// node began where its text did (TinyXML keeps every byte of a text node),
// so the whole text would have given the node that text there.
bool putBack(const std::string& text, const std::vector<TextSpan>& spans, TiXmlDocument& document)
{
    const char standIn[] = {kStandIn, '\0'};
    size_t next = 0;
    std::string piece;
    for (TiXmlNode* node = document.FirstChild(); node; node = nextInDocumentOrder(node, &document)) {
        TiXmlText* part = node->ToText();
        if (!part || part->ValueStr() != standIn)
            continue;
        if (next == spans.size())
            return false;
        piece.assign(text, spans[next].begin, spans[next].end - spans[next].begin);
        part->SetValue(piece);
        ++next;
    }
    return next == spans.size();
}

}  // namespace

bool parseWithTextsSetAside(const std::string& text, std::vector<TextSpan> spans, TiXmlDocument& document)
{
    spans.erase(std::remove_if(spans.begin(), spans.end(),
                               [&](const TextSpan& span) {
                                   return !keptAsItStands(text.data() + span.begin, text.data() + span.end);
                               }),
                spans.end());
    // A character reference could give a text node that looks like a
    // stand-in.
    if (spans.empty() || text.find(kStandIn) != std::string::npos || text.find("&#") != std::string::npos)
        return false;
    const std::string markup = withStandIns(text, spans);
    document.Parse(markup.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    return !document.Error() && putBack(text, spans, document);
}

}  // namespace Epos
