/*
 * Builds library content while the parser walks a preset document. A group start selects or adds a
 * group, a brush start opens a preset, the parameter elements fill one of its two records, and the
 * brush end hands it to the library. Quick-group ids go to the library as they are met. Nothing is
 * rolled back when parsing stops early, so groups and brushes already handed over stay.
 */
#include "brushes/library/brush_preset_content_handler.h"

#include "brushes/library/brush_library.h"
#include "foundation/xml/xml_value_text.h"

using kyString::IString;

namespace {

// A file's own maximum when it has a usable one; a missing, unreadable or
// non-positive count gives the default.
constexpr int kFileDefaultMaxCount = 18;

// Element names compare without regard to case, in place.
const IString& elementName(const IString& localName, const IString& qName)
{
    // Falls back to the qualified name when the parser gives no local name. The result refers to
    // one of the arguments, so it is valid only during the callback.
    return localName.isEmpty() ? qName : localName;
}

bool named(const IString& element, const char16_t* lowerCaseName) { return kyXML::equalsNoCase(element, lowerCaseName); }

IString attribute(const kyXML::SAXAttributes& attributes, const char16_t* name)
{
    return attributes.getValueOf(name);
}

using ParameterReader = void (*)(const kyXML::SAXAttributes&, kyBrushPresetParameters*);

struct ParameterElement {
    const char16_t* name;
    ParameterReader read;
};

// Names must be in lower case, as named() expects. A new parameter element needs only a row here,
// since startElement searches the table after its own element names.
const ParameterElement kParameterElements[] = {
    {u"strokeparameters", readStrokeParameters},
    {u"brushparameters", readBrushParameters},
    {u"mediatype", readMediaType},
    {u"metaparameter", readMetaParameter},
    {u"personalized", readPersonalized},
    {u"custombrush", readCustomBrush},
};

}  // namespace

ZnBrushPresetContentHandler::ZnBrushPresetContentHandler(ZnBrushLibrary& library, bool importMode)
    : m_library(library), m_importMode(importMode)
{}

ZnBrushPresetContentHandler::~ZnBrushPresetContentHandler() { reset(); }

// Drops an unfinished brush together with both pointers into it, so no target is left pointing at
// a freed preset.
void ZnBrushPresetContentHandler::reset()
{
    m_groupIndex = -1;
    m_inDefault = false;
    m_inQuickGroup = false;
    m_openBrush.reset();
    m_factoryTarget = nullptr;
    m_currentTarget = nullptr;
}

bool ZnBrushPresetContentHandler::startDocument()
{
    reset();
    return true;
}

bool ZnBrushPresetContentHandler::startElement(const IString&, const IString& localName, const IString& qName,
                                               const kyXML::SAXAttributes& attributes)
{
    const IString& element = elementName(localName, qName);
    if (named(element, u"brushpresets")) {
        // State from before the root element is discarded. Only the exact texts "1.2" and "1.3"
        // are accepted, so "1.30" gives false.
        reset();
        const IString version = attribute(attributes, u"version");
        return version == IString(u"1.2") || version == IString(u"1.3");
    }
    if (named(element, u"groups")) {
        m_groupIndex = 0;
    } else if (named(element, u"group")) {
        const IString maxCount = attribute(attributes, u"maxCount");
        // The calls below use m_groupIndex as this call leaves it, so it has to come first.
        m_library.findOrAddGroup(attribute(attributes, u"name"), m_groupIndex, !m_importMode);
        m_library.setGroupCollapsed(m_groupIndex, kyXML::parseBool(attribute(attributes, u"collapsed"), true));
        m_library.setGroupDisplayName(m_groupIndex, attribute(attributes, u"displayName"));
        if (!m_importMode) {
            const int count = kyXML::parseInt(maxCount, kFileDefaultMaxCount);
            // A maxCount of 24 is kept, while 0 or -5 becomes 18. An import skips this block and
            // leaves the group's limit alone.
            m_library.setGroupMaxCount(m_groupIndex, count < 1 ? kFileDefaultMaxCount : count);
        }
    } else if (named(element, u"brush")) {
        m_openBrush = makeBrushPreset();
        m_openBrush->setName(attribute(attributes, u"name"));
        const IString displayName = attribute(attributes, u"displayName");
        if (!displayName.isEmpty())
            m_openBrush->setPersonalizedName(displayName);
        // Both targets point into the preset held by m_openBrush and are valid only while that
        // hold lasts.
        m_currentTarget = &m_openBrush->current();
        m_factoryTarget = &m_openBrush->factory();
    } else if (named(element, u"default")) {
        m_inDefault = true;
    } else if (named(element, u"quickgroup")) {
        m_inQuickGroup = true;
    } else if (named(element, u"cmdid")) {
        // Parsed as unsigned because ids may have the top bit set: 4294967295 becomes -1 here
        // instead of being out of range. Ids outside a quickgroup element are ignored.
        if (m_inQuickGroup)
            m_library.addQuickGroupCommand(static_cast<int>(kyXML::parseUInt(attribute(attributes, u"value"), 0)));
    } else {
        for (const ParameterElement& parameters : kParameterElements)
            if (named(element, parameters.name)) {
                // Inside "default" the values go to the factory record, before it to the current
                // one. An element that matches no row is skipped without an error, so unknown
                // elements do not stop the load.
                parameters.read(attributes, m_inDefault ? m_factoryTarget : m_currentTarget);
                break;
            }
    }
    return true;
}

bool ZnBrushPresetContentHandler::endElement(const IString&, const IString& localName, const IString& qName)
{
    const IString& element = elementName(localName, qName);
    if (named(element, u"group")) {
        m_groupIndex = -1;
    } else if (named(element, u"brush")) {
        if (m_openBrush) {
            // A brush outside any group goes into a group with an empty name.
            if (m_groupIndex == -1)
                m_library.findOrAddGroup(IString(), m_groupIndex, false);
            // The library must take its own hold during this call, because the reset below gives
            // up the handler's hold.
            m_library.addBrushToGroup(m_groupIndex, m_openBrush.get(), m_importMode);
            m_openBrush.reset();
            m_currentTarget = nullptr;
            m_factoryTarget = nullptr;
        }
    } else if (named(element, u"default")) {
        m_inDefault = false;
        m_factoryTarget = nullptr;
    } else if (named(element, u"quickgroup")) {
        m_inQuickGroup = false;
    }
    return true;
}
