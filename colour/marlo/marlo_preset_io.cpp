/*
 * Turns the presets of a map into XML and back. Writing walks the map, and a callback turns each
 * enabled preset that has a base colour name into one "marlo" element. Reading goes the other way
 * through a SAX handler: start tags fill a scratch preset and a few name fields, and the end tag
 * of "marlo" registers the result in the map. The two directions share only the element and
 * attribute names, so a name changed in one must be changed in the other.
 */
#include "colour/marlo/marlo_preset_io.h"

#include "foundation/xml/xml_value_text.h"
#include "foundation/xml/xml_writer.h"

#include <climits>

using kyString::IString;

namespace {

bool isNamed(const IString& element, const char16_t* name) { return kyXML::equalsNoCase(element, name); }

IString attribute(const kyXML::SAXAttributes& attributes, const char16_t* name)
{
    return attributes.getValue(IString(), IString(name));
}

// Out-of-range channels are not rejected: the low eight bits count, so
// "300" reads 44 and "-1" reads 255.
uint8_t channel(const kyXML::SAXAttributes& attributes, const char16_t* name)
{
    return uint8_t(kyXML::parseLong(attribute(attributes, name), 0) & 0xFF);
}

IString number(unsigned value) { return kyXML::uintToString(value); }

}  // namespace

kyMarloPresetIO::kyMarloPresetIO() { m_file = kyOS::Filename("marloPresets.xml"); }

bool kyMarloPresetIO::write(const kyPersistentDataMap& map)
{
    return writeEntries(map, u"marloPresets", u"1.2",
                        [](kyXML::XMLWriter& writer, const IString& key, const kyPersistentData* entry) {
                            // The cast gives null for an entry that is not a preset. Such an entry
                            // is passed over with true, because false means that writing failed.
                            const auto* preset = dynamic_cast<const kyMarloPreset*>(entry);
                            // Only custom colours have a base colour name; standard colours
                            // are never registered, and a disabled slot was removed.
                            if (!preset || !preset->isEnabled() || preset->baseColorName().isEmpty())
                                return true;
                            uint8_t r, g, b, a;
                            preset->colorBytes(r, g, b, a);
                            // The chain stops at the first call that fails and hands its false
                            // back. The order matters: an element's attributes must follow its
                            // start and come before its first child, so "name", "baseColorName"
                            // and "group" are written before "color" opens.
                            return writer.startElement(u"marlo") && writer.writeAttribute(u"name", key) &&
                                   writer.writeAttribute(u"baseColorName", preset->baseColorName()) &&
                                   writer.writeAttribute(u"group", preset->group()) && writer.startElement(u"color") &&
                                   writer.writeAttribute(u"r", number(r)) && writer.writeAttribute(u"g", number(g)) &&
                                   writer.writeAttribute(u"b", number(b)) && writer.writeAttribute(u"a", number(a)) &&
                                   writer.endElement() && writer.startElement(u"object") &&
                                   writer.writeAttribute(u"cmdId", number(unsigned(preset->commandId()))) &&
                                   writer.writeAttribute(u"enable", kyXML::boolToString(preset->isEnabled())) &&
                                   writer.endElement() && writer.endElement();
                        });
}

bool kyMarloPresetIO::read(kyPersistentDataMap& map)
{
    kyMarloPresetContentHandler handler(map);
    return parseWith(handler);
}

kyMarloPresetContentHandler::kyMarloPresetContentHandler(kyPersistentDataMap& map) : m_map(map), m_scratch(u"Unnamed")
{}

// A fresh scratch keeps one element's values out of the next. A "marlo" without "color" then gets
// 0, 0, 0, 0 and not the channels of the one before it, and one without "object" stays enabled.
void kyMarloPresetContentHandler::reset()
{
    m_name = IString();
    m_group = IString();
    m_scratch = kyMarloPreset(u"Unnamed");
}

bool kyMarloPresetContentHandler::startDocument()
{
    reset();
    return true;
}

bool kyMarloPresetContentHandler::endDocument() { return true; }

bool kyMarloPresetContentHandler::startElement(const IString&, const IString& localName, const IString&,
                                               const kyXML::SAXAttributes& attributes)
{
    // The version attribute is not looked at, so a file marked "9" is read like one marked "1.2".
    if (isNamed(localName, u"marloPresets")) {
        reset();
    } else if (isNamed(localName, u"marlo")) {
        // Nothing is registered yet: the colour, the id and the enabled state come from child
        // elements that follow this start tag.
        m_name = attribute(attributes, u"name");
        m_baseColorName = attribute(attributes, u"baseColorName");
        m_group = attribute(attributes, u"group");
        m_scratch.setGroup(m_group);
        m_scratch.setBaseColorName(m_baseColorName);
    } else if (isNamed(localName, u"color")) {
        m_scratch.setColorBytes(channel(attributes, u"r"), channel(attributes, u"g"), channel(attributes, u"b"),
                                channel(attributes, u"a"));
    } else if (isNamed(localName, u"object")) {
        // The fallback is false, so an "object" without "enable" disables the preset, while a
        // missing "object" leaves it enabled.
        m_scratch.setEnabled(kyXML::parseBool(attribute(attributes, u"enable"), false));
        const unsigned id = kyXML::parseUInt(attribute(attributes, u"cmdId"), 0);
        // An id beyond an int would turn negative; the library gives such a
        // colour a new one.
        m_scratch.setCommandId(id > unsigned(INT_MAX) ? 0 : int(id));
    }
    return true;
}

bool kyMarloPresetContentHandler::endElement(const IString&, const IString& localName, const IString&)
{
    if (isNamed(localName, u"marlo")) {
        // Registering at the end tag means that an element cut off by a parse error never reaches
        // the map. A name the map already holds gives back the existing preset, which is then
        // updated in place.
        kyMarloPreset* preset = kyMarloPreset::registerOrGetIn(m_map, m_name, m_group, m_baseColorName);
        preset->copyData(m_scratch);
        // Set one by one so that a preset known before the read also takes the id and base colour
        // name of the file.
        preset->setCommandId(m_scratch.commandId());
        preset->setBaseColorName(m_scratch.baseColorName());
        reset();
    }
    return true;
}
