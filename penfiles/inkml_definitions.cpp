/*
 * Writes brushes, trace formats and contexts as XML elements and reads them back. In the XML a
 * context names its brush and format by "#" and an id; in memory it holds plain pointers into the
 * lists of its InkMLDefinitions. Reading therefore takes contexts last, so that their references
 * can be looked up among the formats and brushes already read. A format or brush that cannot be
 * read is left out, while a faulty context ends the read with false. The default classes build the
 * same structures in code.
 */
#include "penfiles/inkml_definitions.h"

#include "penfiles/epos_log.h"
#include "penfiles/epos_text.h"
#include "penfiles/epos_xpath.h"

#include <cstring>

namespace Epos {

namespace {

// Indexed by Channel::Type, so the order must follow the enum's values. The same words are written
// to the "type" attribute and matched when it is read.
const char* const kTypeNames[] = {"INTEGER", "DECIMAL", "BOOLEAN"};

const char* boolText(bool value) { return value ? "True" : "False"; }

// Accepts what boolText writes and its lower-case form; every other text, such as "1" or "TRUE",
// reads as false.
bool textIsTrue(const std::string& text) { return text == "True" || text == "true"; }

std::string decimal(long value) { return std::to_string(value); }

}  // namespace

// Brush

Brush::Brush() : Brush("none", "Black", 1, 10, 100, false, true, true, "Ball") {}

Brush::Brush(const std::string& id, const std::string& colour, unsigned int width, unsigned int height,
             unsigned int transparency, bool antialiased, bool fitToCurve, bool ignorePressure,
             const std::string& penTip)
    : IXmlSerializable("brush"),
      colour(colour),
      width(width),
      height(height),
      transparency(transparency),
      antialiased(antialiased),
      fitToCurve(fitToCurve),
      ignorePressure(ignorePressure),
      penTip(penTip),
      id(id)
{}

bool Brush::Serialize(TiXmlElement* parent)
{
    TiXmlElement* element = addOwnElement(*this, parent);
    element->SetAttribute("id", id.c_str());
    TiXmlElement* properties = addElement(element, "annotationXML");
    addTextElement(properties, "color", colour.get().c_str());
    addTextElement(properties, "width", decimal(width.get()).c_str());
    addTextElement(properties, "height", decimal(height.get()).c_str());
    addTextElement(properties, "transparency", decimal(transparency.get()).c_str());
    addTextElement(properties, "antialiased", boolText(antialiased.get()));
    addTextElement(properties, "fittocurve", boolText(fitToCurve.get()));
    addTextElement(properties, "ignorePressure", boolText(ignorePressure.get()));
    addTextElement(properties, "pentip", penTip.get().c_str());
    return true;
}

// Without an id or an "annotationXML" child the answer is false and the caller drops the brush.
// The id is stored before the second check, so a failed call can leave the object changed.
bool Brush::DeSerialize(TiXmlElement* element)
{
    const char* idText = element->Attribute("id");
    if (!idText)
        return false;
    id = idText;
    TiXmlElement* properties = element->FirstChildElement("annotationXML");
    if (!properties)
        return false;
    colour.set(xpathText(properties, "color"));
    width.set(static_cast<unsigned int>(toInt(xpathText(properties, "width").c_str())));
    height.set(static_cast<unsigned int>(toInt(xpathText(properties, "height").c_str())));
    transparency.set(static_cast<unsigned int>(toInt(xpathText(properties, "transparency").c_str())));
    antialiased.set(textIsTrue(xpathText(properties, "antialiased")));
    fitToCurve.set(textIsTrue(xpathText(properties, "fittocurve")));
    ignorePressure.set(textIsTrue(xpathText(properties, "ignorePressure")));
    penTip.set(xpathText(properties, "pentip"));
    return true;
}

// Channel

const char* Channel::typeName(Type type) { return type >= INTEGER && type <= BOOLEAN ? kTypeNames[type] : ""; }

Channel::Channel() : Channel("none", INTEGER, 0, 0, "0.01mm") {}

Channel::Channel(const std::string& name, Type type, long minimum, long maximum, const std::string& units)
    : IXmlSerializable("channel"), channelName(name), type(type), minimum(minimum), maximum(maximum), units(units)
{}

bool Channel::Serialize(TiXmlElement* parent)
{
    TiXmlElement* element = addOwnElement(*this, parent);
    element->SetAttribute("name", channelName.get().c_str());
    element->SetAttribute("type", typeName(type.get()));
    element->SetAttribute("min", decimal(minimum.get()).c_str());
    element->SetAttribute("max", decimal(maximum.get()).c_str());
    element->SetAttribute("units", units.get().c_str());
    return true;
}

// The attributes are checked one after another; at the first that is missing the answer is false,
// with the earlier ones already stored. TraceFormat::DeSerialize reads into a fresh Channel and
// drops it in that case.
bool Channel::DeSerialize(TiXmlElement* element)
{
    const char* text = element->Attribute("name");
    if (!text)
        return false;
    channelName.set(text);
    if (!(text = element->Attribute("type")))
        return false;
    // A word outside the table does not fail the read: the type keeps its former value, INTEGER
    // for a default Channel.
    for (int position = INTEGER; position <= BOOLEAN; ++position)
        if (std::strcmp(text, kTypeNames[position]) == 0)
            type.set(static_cast<Type>(position));
    if (!(text = element->Attribute("min")))
        return false;
    minimum.set(toInt(text));
    if (!(text = element->Attribute("max")))
        return false;
    maximum.set(toInt(text));
    if (!(text = element->Attribute("units")))
        return false;
    units.set(text);
    return true;
}

// TraceFormat

TraceFormat::TraceFormat(const std::string& id) : IXmlSerializable("traceFormat"), id(id) {}

bool TraceFormat::Serialize(TiXmlElement* parent)
{
    TiXmlElement* element = addOwnElement(*this, parent);
    element->SetAttribute("id", id.c_str());
    for (Channel& channel : *this)
        channel.Serialize(element);
    return true;
}

bool TraceFormat::DeSerialize(TiXmlElement* element)
{
    const char* idText = element->Attribute("id");
    if (!idText) {
        Log("TraceFormat", "DeSerialize", "failed to find id attribute in Trace format tag", WARNING);
        return false;
    }
    id = idText;
    // Channels are added to those already in the list. One that cannot be read is left out and the
    // rest are kept.
    for (TiXmlElement* node : selectChildren(element, "/channel")) {
        Channel channel;
        if (channel.DeSerialize(node))
            push_back(channel);
    }
    return true;
}

DefaultTraceFormat::DefaultTraceFormat() : TraceFormat("default")
{
    push_back(Channel("X", Channel::DECIMAL, -3000, 3000, "0.1mm"));
    push_back(Channel("Y", Channel::DECIMAL, 0, 6000, "0.1mm"));
    push_back(Channel("Pressure", Channel::DECIMAL, 0, 10000, "none"));
    push_back(Channel("xtilt", Channel::INTEGER, -127, 128, "none"));
    push_back(Channel("ytilt", Channel::DECIMAL, -127, 128, "none"));
    push_back(Channel("timestamp", Channel::DECIMAL, 0, 128, "0.1sec"));
}

// InkMLDefinitions

InkMLDefinitions::InkMLDefinitions() : IXmlSerializable("definitions") {}

// Contexts go first because they hold pointers into the other two lists, so no context outlives
// what it points to.
void InkMLDefinitions::clear()
{
    contexts.clear();
    traceFormats.clear();
    brushes.clear();
}

bool InkMLDefinitions::Serialize(TiXmlElement* parent)
{
    TiXmlElement* element = addOwnElement(*this, parent);
    for (TraceFormat& format : traceFormats)
        format.Serialize(element);
    for (Brush& brush : brushes)
        brush.Serialize(element);
    for (InkMLContext& context : contexts) {
        TiXmlElement* node = addElement(element, "context");
        if (!context.id.empty())
            node->SetAttribute("id", context.id.c_str());
        // A null brush or format gets no attribute, which readReference takes as "no reference"
        // when the file is read back.
        if (Brush* brush = context.brush.get())
            node->SetAttribute("brushRef", ("#" + brush->id).c_str());
        if (TraceFormat* format = context.traceFormat.get())
            node->SetAttribute("traceFormatRef", ("#" + format->id).c_str());
    }
    return true;
}

namespace {

void logDefinitions(const std::string& message, int level)
{
    Log("InkMLDefinitions", "DeSerialize", message.c_str(), level);
}

// The id after "#" of an optional reference attribute; false (logged) when
// the attribute is there without the "#".
bool readReference(const TiXmlElement* node, const char* attribute, const char* invalidMessage, const char*& id)
{
    // "#b1" gives "b1". The result points into the node's own text, so it is good only while the
    // node is unchanged. A lone "#" gives an empty id, not null, and is still looked up.
    id = nullptr;
    const char* text = node->Attribute(attribute);
    if (!text)
        return true;
    if (text[0] != '#') {
        logDefinitions(invalidMessage, SEVERE);
        return false;
    }
    id = text + 1;
    return true;
}

// With duplicate ids the first in the list wins. The pointer is to the list's own element, which a
// context can keep.
template <class T>
T* findById(std::list<T>& list, const char* id)
{
    for (T& item : list)
        if (item.id == id)
            return &item;
    return nullptr;
}

}  // namespace

// Adds to the lists without emptying them, so a caller that reuses the object calls clear() first,
// as InkMLFile::isLoaded does. When a context fails, what was read before it stays.
bool InkMLDefinitions::DeSerialize(TiXmlElement* element)
{
    if (!element)
        return true;
    for (TiXmlElement* node : selectChildren(element, "traceFormat")) {
        TraceFormat format;
        if (format.DeSerialize(node))
            traceFormats.push_back(format);
    }
    for (TiXmlElement* node : selectChildren(element, "brush")) {
        Brush brush;
        if (brush.DeSerialize(node))
            brushes.push_back(brush);
    }
    for (TiXmlElement* node : selectChildren(element, "context")) {
        const char* id = node->Attribute("id");
        if (!id) {
            logDefinitions("failed to find id attbiute for trace context", WARNING);
            return false;
        }
        const char* brushId;
        const char* formatId;
        if (!readReference(node, "brushRef", "invalid brushRef value found", brushId) ||
            !readReference(node, "traceFormatRef", "invalid traceFormatRef value found", formatId))
            return false;
        // A missing reference is fine and leaves null; a reference to an id that was not read is
        // an error. A brush dropped above thus makes a context that names it fail.
        Brush* brush = nullptr;
        if (brushId && !(brush = findById(brushes, brushId))) {
            logDefinitions(std::string("failed to find brush ref id, ") + brushId, SEVERE);
            return false;
        }
        TraceFormat* format = nullptr;
        if (formatId && !(format = findById(traceFormats, formatId))) {
            logDefinitions(std::string("failed to find trace format ref id,  ") + formatId, SEVERE);
            return false;
        }
        // Built only after all checks, so the list receives no context with an unresolved
        // reference.
        InkMLContext context;
        context.id = id;
        context.traceFormat.set(format);
        context.brush.set(brush);
        contexts.push_back(context);
    }
    return true;
}

DefaultInkMLDefinitions::DefaultInkMLDefinitions()
{
    traceFormats.push_back(DefaultTraceFormat());
    InkMLContext context;
    context.id = "default-context";
    // The pointer must be to the list's copy, since the temporary DefaultTraceFormat is gone by
    // now. Serialize turns it into traceFormatRef "#default"; the brush stays null and gets no
    // brushRef.
    context.traceFormat.set(&traceFormats.back());
    contexts.push_back(context);
}

}  // namespace Epos
