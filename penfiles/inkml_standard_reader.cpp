/*
 * Turns an "ink" element tree already parsed by TinyXML into layers and strokes. Elements that can
 * be referred to are indexed by id first, so a reference may point forward in the file; then the
 * children of "ink" are walked in order while the trace format in force is carried along. Each
 * trace's text is decoded against that format, values going to channels by position. A trace with
 * broken text is counted and skipped, whereas cancellation stops the walk. Layers are collected
 * aside and handed to the document at the end. The index holds raw pointers into the tree, so the
 * tree must stay alive and unchanged during a read.
 */
#include "penfiles/inkml_standard_reader.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Epos {

// Compared byte for byte in inInkMLNamespace, so a URI differing in case or by a trailing slash
// does not match. The extern declaration in the header gives this constant external linkage.
const char* const kInkMLNamespace = "http://www.w3.org/2003/InkML";

namespace {

// Elements are matched by their local name: the reader only looks for InkML
// elements where the schema puts them, so a prefix needs no resolving there.
const char* localName(const TiXmlElement* element)
{
    const char* name = element->Value();
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool named(const TiXmlElement* element, const char* name) { return std::strcmp(localName(element), name) == 0; }

// Both spellings are compared exactly; other letter cases are not trace groups.
bool isTraceGroup(const TiXmlElement* element) { return named(element, "traceGroup") || named(element, "tracegroup"); }

// "xml:id" wins when an element carries both attributes; null when it has neither.
const char* idOf(const TiXmlElement* element)
{
    const char* id = element->Attribute("xml:id");
    return id ? id : element->Attribute("id");
}

// A reference attribute's id: "#id", or the bare id some writers give.
const char* referenceOf(const TiXmlElement* element, const char* attribute)
{
    const char* text = element->Attribute(attribute);
    if (!text)
        return nullptr;
    // Just a leading '#' is dropped: "#ctx0" and "ctx0" both give "ctx0". A reference with
    // something before the '#' stays whole.
    return *text == '#' ? text + 1 : text;
}

bool equalsNoCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    // The loop stops at the end of the shorter string, so both must end here; otherwise "O" would
    // match "OTx".
    return *a == *b;
}

// Where a channel's values go in a point.
enum class Target { None, X, Y, Z, Pressure, TiltX, TiltY, Time };

// The standard channel names, then the names of the program's own trace
// format; letter case is not looked at.
Target targetOf(const char* name)
{
    static const std::pair<const char*, Target> kNames[] = {
        {"X", Target::X},
        {"Y", Target::Y},
        {"Z", Target::Z},
        {"F", Target::Pressure},
        {"OTx", Target::TiltX},
        {"OTy", Target::TiltY},
        {"T", Target::Time},
        {"Pressure", Target::Pressure},
        {"xtilt", Target::TiltX},
        {"ytilt", Target::TiltY},
        {"timestamp", Target::Time},
    };
    for (const auto& [text, target] : kNames)
        if (equalsNoCase(name, text))
            return target;
    // An unrecognised name is no error: the channel keeps its place in the format and its values
    // are dropped in store().
    return Target::None;
}

// Reads a leading decimal and ignores what follows it, so "1023 dev" gives 1023. std::from_chars
// does not depend on the locale and skips no leading white space. Text such as "inf" can return
// false with value already overwritten, so callers must not use value after a failure.
bool parseDecimal(const char* text, double& value)
{
    if (!text)
        return false;
    const char* end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, value);
    return result.ec == std::errc() && std::isfinite(value);
}

// One entry per declared channel, in the order in which values stand in a point. When ranged is
// true, maximum is greater than minimum, which pressureOf() relies on for its division.
struct ChannelFormat {
    Target target = Target::None;
    // The declared range of the channel, when it has one.
    double minimum = 0.0;
    double maximum = 0.0;
    bool ranged = false;
};

using TraceFormat = std::vector<ChannelFormat>;

// The format of a trace without any context: X and Y.
TraceFormat defaultFormat() { return TraceFormat{ChannelFormat{Target::X}, ChannelFormat{Target::Y}}; }

ChannelFormat channelOf(const TiXmlElement* channel)
{
    ChannelFormat format;
    const char* name = channel->Attribute("name");
    format.target = name ? targetOf(name) : Target::None;
    double maximum = 0.0;
    if (parseDecimal(channel->Attribute("max"), maximum)) {
        double minimum = 0.0;
        // Reset because a failed parse may have left an infinity in minimum.
        if (!parseDecimal(channel->Attribute("min"), minimum))
            minimum = 0.0;
        // An empty or reversed range is ignored as if none were declared, so the width is never
        // zero. A "min" without a usable "max" gives no range either.
        if (maximum > minimum) {
            format.minimum = minimum;
            format.maximum = maximum;
            format.ranged = true;
        }
    }
    return format;
}

// The regular channels in order, then the intermittent ones; a format that
// names no channel leaves the default one in force.
TraceFormat formatOf(const TiXmlElement* traceFormat)
{
    // Unknown channels are pushed too: with X, an unknown name and Y declared, the third value of
    // a point must still reach Y.
    TraceFormat format;
    for (const TiXmlElement* child = traceFormat->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (named(child, "channel"))
            format.push_back(channelOf(child));
        else if (named(child, "intermittentChannels"))
            for (const TiXmlElement* inner = child->FirstChildElement(); inner; inner = inner->NextSiblingElement())
                if (named(inner, "channel"))
                    format.push_back(channelOf(inner));
    }
    return format.empty() ? defaultFormat() : format;
}

const TiXmlElement* childNamed(const TiXmlElement* parent, const char* name)
{
    for (const TiXmlElement* child = parent->FirstChildElement(); child; child = child->NextSiblingElement())
        if (named(child, name))
            return child;
    return nullptr;
}

// The pressure channel of a point holds 0 to 1023 (full pressure): a
// declared range is scaled onto it; without one the values are the
// device's own, as in the program's own files.
unsigned int pressureOf(double value, const ChannelFormat& channel)
{
    // With a declared range of 0 to 255, a value of 128 becomes 128 / 255 * 1023 = 513.5 and is
    // stored as 514.
    if (channel.ranged)
        value = (value - channel.minimum) / (channel.maximum - channel.minimum) * 1023.0;
    // Written as a negated comparison so that NaN, which compares false, also gives 0. Differences
    // that overflow to infinity can produce one.
    if (!(value > 0.0))
        return 0;
    if (channel.ranged && value > 1023.0)
        return 1023;
    return value >= double(UINT_MAX) ? UINT_MAX : static_cast<unsigned int>(std::lround(value));
}

// Rounds to the nearest int and clamps at both ends. The negated tests matter: NaN falls into the
// first one and gives INT_MIN instead of reaching the cast.
int wholeOf(double value)
{
    if (!(value > double(INT_MIN)))
        return INT_MIN;
    if (!(value < double(INT_MAX)))
        return INT_MAX;
    return static_cast<int>(std::lround(value));
}

// Rounds a time to a whole number; negative values and NaN become 0, and values too large are held
// at ULONG_MAX.
unsigned long timeOf(double value)
{
    if (!(value > 0.0))
        return 0;
    return value >= double(ULONG_MAX) ? ULONG_MAX : static_cast<unsigned long>(std::llround(value));
}

// Coordinates are passed on with their decimals, while pressure, tilt and time are rounded to
// whole numbers. The declared range affects pressure alone.
void store(Point& point, const ChannelFormat& channel, double value)
{
    switch (channel.target) {
    case Target::X:
        point.x.set(value);
        break;
    case Target::Y:
        point.y.set(value);
        break;
    case Target::Z:
        point.z.set(value);
        break;
    case Target::Pressure:
        point.pressure.set(pressureOf(value, channel));
        break;
    case Target::TiltX:
        point.tiltX.set(wholeOf(value));
        break;
    case Target::TiltY:
        point.tiltY.set(wholeOf(value));
        break;
    case Target::Time:
        point.timestamp.set(timeOf(value));
        break;
    // A channel the point has no place for: its value was still parsed and tracked, so the
    // channels after it keep their positions.
    case Target::None:
        break;
    }
}

// One channel's reading across the points of a trace. A value is explicit
// ('!'), a first difference (''') or a second difference ('"'); the kind
// holds for the channel until another mark changes it.
struct ChannelState {
    // Starts as explicit, so plain numbers without a mark are absolute values.
    char order = '!';
    double last = 0.0;
    // The last step, value minus previous value, kept up to date under every kind of value.
    // Explicit 10 then 14 leaves 4, so a following "1 gives 14 + 4 + 1 = 19.
    double velocity = 0.0;
    // Keeps the first value from counting as a step from 0; the velocity after it is 0.
    bool seen = false;
};

enum class ValueKind { Number, Unknown, Repeat };

// Reads the sample text of a trace: points separated by commas, values by
// white space or by the sign of the next number ("3-6" is 3 and -6), each
// value a decimal, "#" and hexadecimal digits, "T" or "F", "?" (unknown:
// the channel keeps its last value) or "*" (the last value, or the last
// step under a difference mark). False when the text breaks that grammar.
class SampleReader {
public:
    // Keeps references to format and stroke, so both must outlive the reader. One state is made
    // per channel, so states and format share their indexes.
    SampleReader(const TraceFormat& format, Stroke& stroke) : format(format), stroke(stroke), states(format.size()) {}

    // Scans the text once, left to right. With X and Y, "10 20, '1 '2, 3 4, "1 "1" gives (10, 20),
    // (11, 22), (14, 26) and (18, 31): the third point is still a first difference, since the mark
    // holds, and the last adds the previous steps 3 and 4 plus 1. On false, the stroke may already
    // hold the points before the error, so the caller has to discard it.
    bool read(const std::string& text)
    {
        const size_t size = text.size();
        size_t at = 0;
        // A mark read but not yet followed by its value; 0 when there is none. White space may
        // stand between the two, but a comma, a second mark or the end of the text may not.
        char mark = 0;
        while (at < size) {
            const char c = text[at];
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++at;
                continue;
            }
            if (c == ',') {
                if (mark)
                    return false;
                finishPoint();
                ++at;
                continue;
            }
            if (c == '!' || c == '\'' || c == '"') {
                if (mark)
                    return false;
                mark = c;
                ++at;
                continue;
            }
            double number = 0.0;
            ValueKind kind = ValueKind::Number;
            if (c == 'T' || c == 'F') {
                number = c == 'T' ? 1.0 : 0.0;
                ++at;
            } else if (c == '?') {
                kind = ValueKind::Unknown;
                ++at;
            } else if (c == '*') {
                kind = ValueKind::Repeat;
                ++at;
            } else if (c == '#') {
                // The increment steps over '#', and readHex then moves the same index past the
                // digits.
                if (!readHex(text, ++at, number))
                    return false;
            } else if (!readNumber(text, at, number)) {
                return false;
            }
            take(mark, kind, number);
            mark = 0;
        }
        if (mark)
            return false;
        // The last point has no comma after it. With a trailing comma no values are pending, and
        // finishPoint() adds nothing.
        finishPoint();
        return true;
    }

private:
    // Takes as many hexadecimal digits as follow: "#1F" is 31. Fails without a digit, or when the
    // number grows past the range of a double.
    static bool readHex(const std::string& text, size_t& at, double& number)
    {
        const size_t start = at;
        number = 0.0;
        while (at < text.size() && std::isxdigit(static_cast<unsigned char>(text[at]))) {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[at])));
            number = number * 16.0 + (c <= '9' ? c - '0' : c - 'a' + 10);
            ++at;
        }
        return at > start && std::isfinite(number);
    }

    // "-"? digits ("." digits?)? or "-"? "." digits, then an exponent only
    // when digits follow the "e".
    static bool readNumber(const std::string& text, size_t& at, double& number)
    {
        const size_t size = text.size();
        auto digit = [&](size_t i) { return i < size && std::isdigit(static_cast<unsigned char>(text[i])); };
        // The extent is found by hand first, so that the sign of a following number ends this one
        // and std::from_chars sees exactly one number.
        size_t end = at;
        if (end < size && text[end] == '-')
            ++end;
        size_t digits = 0;
        for (; digit(end); ++end)
            ++digits;
        if (end < size && text[end] == '.')
            for (++end; digit(end); ++end)
                ++digits;
        if (digits == 0)
            return false;
        if (end < size && (text[end] == 'e' || text[end] == 'E')) {
            size_t exponent = end + 1;
            if (exponent < size && (text[exponent] == '-' || text[exponent] == '+'))
                ++exponent;
            // For "5e" the number ends before the 'e', which the next pass of read() then rejects.
            if (digit(exponent)) {
                for (end = exponent; digit(end); ++end) {
                }
            }
        }
        const char* first = text.data() + at;
        // from_chars takes no leading '+' in the exponent's place either way.
        const auto result = std::from_chars(first, text.data() + end, number);
        // An exponent out of range, as in "1e999", fails here and makes the whole trace
        // unreadable.
        if (result.ec != std::errc() || result.ptr != text.data() + end || !std::isfinite(number))
            return false;
        at = end;
        return true;
    }

    // Resolves one value against its channel's state and stores it in the current point. The index
    // comes from how many values the point has had so far, so the call order is the channel order.
    void take(char mark, ValueKind kind, double number)
    {
        const size_t index = count++;
        if (index >= states.size())
            return;  // more values than channels: the rest are not kept
        ChannelState& state = states[index];
        // The mark must be applied before the value is worked out, as it governs this value as
        // well as later ones.
        if (mark)
            state.order = mark;
        double value = number;
        // Repeating the last value makes the step 0, so a '*' after it under a difference mark
        // also stays put. Before the first known value this gives 0.
        if (kind == ValueKind::Unknown)
            value = state.last;
        else if (kind == ValueKind::Repeat)
            value = state.order == '!' ? state.last : state.last + state.velocity;
        else if (state.order == '\'')
            value = state.last + number;
        else if (state.order == '"')
            value = state.last + state.velocity + number;
        // Must come before last is overwritten, since the step is measured from the old value.
        state.velocity = state.seen ? value - state.last : 0.0;
        state.last = value;
        state.seen = true;
        store(point, format[index], value);
    }

    // Ends the current point. Without values nothing is added, so doubled commas make no empty
    // points. Channels left out at the end of a point keep the defaults of Point, not their last
    // values. The channel states survive, because differences run across points.
    void finishPoint()
    {
        if (count > 0)
            stroke.add(point);
        point = Point();
        count = 0;
    }

    const TraceFormat& format;
    Stroke& stroke;
    std::vector<ChannelState> states;
    Point point;
    size_t count = 0;
};

// Joins the element's own text nodes, which a comment or child element may have split; text inside
// child elements is not taken.
std::string textOf(const TiXmlElement* element)
{
    std::string text;
    for (const TiXmlNode* node = element->FirstChild(); node; node = node->NextSibling())
        if (const TiXmlText* part = node->ToText())
            text += part->ValueStr();
    return text;
}

// Contexts refer to one another; a chain longer than this is taken as a loop.
constexpr int kMaxContextChain = 16;

// Walks the tree for one read. The flag and the counter are held by reference: a cancel set during
// the walk is seen at the next trace, and the counts reach the caller even when the walk is cut
// short.
class StandardReader {
public:
    StandardReader(const TiXmlElement* ink, const bool& cancelled, InkReadCount& count)
        : cancelled(cancelled), count(count)
    {
        indexIds(ink);
    }

    bool read(const TiXmlElement* ink, Document& document)
    {
        // Filled completely before a layer is moved into the document, so a cancelled read leaves
        // no partly read layers there.
        std::vector<Layer> layers;
        // An index, not a pointer, because later emplace_back calls may move the layers. For a
        // trace, a group and another trace, both loose traces go to layer 0 and the group to layer
        // 1.
        size_t looseLayer = SIZE_MAX;
        TraceFormat current = defaultFormat();
        for (const TiXmlElement* child = ink->FirstChildElement(); child; child = child->NextSiblingElement()) {
            if (named(child, "context")) {
                // The format so far is the base, so a context that says nothing about formats
                // changes nothing. The result holds for the siblings after it, until another
                // context or trace format replaces it.
                current = contextFormat(child, current, 0);
            } else if (named(child, "traceFormat")) {
                current = formatOf(child);
            } else if (named(child, "trace")) {
                if (looseLayer == SIZE_MAX) {
                    looseLayer = layers.size();
                    layers.emplace_back();
                }
                if (!readTrace(child, current, layers[looseLayer]))
                    return false;
            } else if (isTraceGroup(child)) {
                layers.emplace_back();
                if (!readGroup(child, current, layers.back(), true))
                    return false;
            } else if (named(child, "annotation")) {
                readAnnotation(child, document);
            }
        }
        for (Layer& layer : layers)
            if (layer.size() > 0)
                document.add(std::move(layer));
        return true;
    }

private:
    void indexIds(const TiXmlElement* element)
    {
        for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
            if (named(child, "context") || named(child, "traceFormat") || named(child, "inkSource"))
                if (const char* id = idOf(child))
                    ids.emplace(id, child);
            indexIds(child);
        }
    }

    // An id that is unknown or belongs to another kind of element gives null, and callers then act
    // as if there were no reference.
    const TiXmlElement* lookup(const char* id, const char* kind) const
    {
        if (!id)
            return nullptr;
        const auto found = ids.find(id);
        return found != ids.end() && named(found->second, kind) ? found->second : nullptr;
    }

    // The trace format in force in a context: the one of the context it
    // refers to (else the base), replaced by the ink source's or trace
    // format's that it refers to or holds, the nearest winning.
    TraceFormat contextFormat(const TiXmlElement* context, const TraceFormat& base, int depth)
    {
        // Later steps replace the whole format rather than merging channels: contextRef, then
        // inkSourceRef, then traceFormatRef, then the children in order, the last one that holds a
        // format winning.
        TraceFormat format = base;
        if (const TiXmlElement* inherited = lookup(referenceOf(context, "contextRef"), "context"))
            if (depth < kMaxContextChain)
                format = referencedFormat(inherited, depth + 1);
        if (const TiXmlElement* source = lookup(referenceOf(context, "inkSourceRef"), "inkSource"))
            if (const TiXmlElement* traceFormat = childNamed(source, "traceFormat"))
                format = formatOf(traceFormat);
        if (const TiXmlElement* traceFormat = lookup(referenceOf(context, "traceFormatRef"), "traceFormat"))
            format = formatOf(traceFormat);
        for (const TiXmlElement* child = context->FirstChildElement(); child; child = child->NextSiblingElement()) {
            if (named(child, "inkSource")) {
                if (const TiXmlElement* traceFormat = childNamed(child, "traceFormat"))
                    format = formatOf(traceFormat);
            } else if (named(child, "traceFormat")) {
                format = formatOf(child);
            }
        }
        return format;
    }

    // A context named by a reference starts from the default context.
    const TraceFormat& referencedFormat(const TiXmlElement* context, int depth)
    {
        auto found = resolved.find(context);
        // Starting from the default format makes the result independent of where the reference
        // stands, so it can be kept per element. In a loop, a deeper call may already have stored
        // this context; emplace then leaves that entry and returns it. References into a std::map
        // stay valid as more entries are added.
        if (found == resolved.end())
            found = resolved.emplace(context, contextFormat(context, defaultFormat(), depth)).first;
        return found->second;
    }

    // A context that resolves replaces the inherited format altogether; otherwise the surrounding
    // one applies.
    const TraceFormat& formatFor(const TiXmlElement* element, const TraceFormat& inherited)
    {
        const TiXmlElement* context = lookup(referenceOf(element, "contextRef"), "context");
        return context ? referencedFormat(context, 0) : inherited;
    }

    // False means cancelled, nothing else. An unreadable or empty trace still returns true, raises
    // traces but not read, and its stroke is dropped along with the points gathered before the
    // error.
    bool readTrace(const TiXmlElement* trace, const TraceFormat& inherited, Layer& layer)
    {
        if (cancelled)
            return false;
        ++count.traces;
        Stroke stroke;
        if (SampleReader(formatFor(trace, inherited), stroke).read(textOf(trace)) && stroke.size() > 0) {
            layer.add(std::move(stroke));
            ++count.read;
        }
        return true;
    }

    // Nested groups recurse into the same layer, so their strokes join those of the top-level
    // group in document order. Their annotations are skipped, as they would otherwise mix with the
    // layer's own.
    bool readGroup(const TiXmlElement* group, const TraceFormat& inherited, Layer& layer, bool topLevel)
    {
        const TraceFormat format = formatFor(group, inherited);
        for (const TiXmlElement* child = group->FirstChildElement(); child; child = child->NextSiblingElement()) {
            if (named(child, "trace")) {
                if (!readTrace(child, format, layer))
                    return false;
            } else if (isTraceGroup(child)) {
                if (!readGroup(child, format, layer, false))
                    return false;
            } else if (topLevel && named(child, "annotation")) {
                readAnnotation(child, layer);
            }
        }
        return true;
    }

    const bool& cancelled;
    InkReadCount& count;
    // Contexts, trace formats and ink sources share this one map, which is why lookup() checks the
    // kind.
    std::map<std::string, const TiXmlElement*> ids;
    std::map<const TiXmlElement*, TraceFormat> resolved;
};

}  // namespace

TiXmlElement* findInkElement(TiXmlDocument& xml)
{
    // An unprefixed "ink" is accepted without looking at its namespace. ToElement gives null if
    // the node with that name is not an element, and the prefixed search is then not tried.
    if (TiXmlNode* node = xml.FirstChild("ink"))
        return node->ToElement();
    for (TiXmlElement* element = xml.FirstChildElement(); element; element = element->NextSiblingElement()) {
        const std::string name = element->ValueStr();
        const size_t colon = name.find(':');
        if (colon != std::string::npos && name.compare(colon + 1, std::string::npos, "ink") == 0 &&
            inInkMLNamespace(element))
            return element;
    }
    return nullptr;
}

bool inInkMLNamespace(const TiXmlElement* ink)
{
    const std::string name = ink->ValueStr();
    const size_t colon = name.find(':');
    // For "p:ink" the attribute looked up is "xmlns:p", for "ink" it is "xmlns". Just the
    // element's own attributes are consulted.
    const std::string declaration = colon == std::string::npos ? "xmlns" : "xmlns:" + name.substr(0, colon);
    const char* uri = ink->Attribute(declaration.c_str());
    return uri && std::strcmp(uri, kInkMLNamespace) == 0;
}

bool readStandardInk(const TiXmlElement* ink, Document& document, const bool& cancelled, InkReadCount& count)
{
    // The reader lives for this one call, so its index and resolved formats are not carried to
    // another tree. The counts are added to what the caller passes in, not reset.
    return StandardReader(ink, cancelled, count).read(ink, document);
}

// The node itself is not counted. Traces in places the reader does not visit count too, so the
// total can exceed InkReadCount::traces.
size_t countTraceElements(const TiXmlNode* node)
{
    size_t found = 0;
    for (const TiXmlElement* child = node->FirstChildElement(); child; child = child->NextSiblingElement())
        found += (named(child, "trace") ? 1 : 0) + countTraceElements(child);
    return found;
}

}  // namespace Epos
