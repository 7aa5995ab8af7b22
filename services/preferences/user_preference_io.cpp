#include "services/preferences/user_preference_io.h"

#include "foundation/xml/xml_value_text.h"
#include "foundation/xml/xml_writer.h"
#include "services/preferences/number_fields.h"
#include "services/preferences/user_preference.h"

#include <array>
#include <string>

using kyString::IString;

namespace {

// How a text of numbers read: empty (starting values kept), read (at least
// the first number), or malformed (the first number unreadable).
enum class Numbers { Empty, Read, Malformed };

Numbers scanInts(const IString& text, int* values, int count)
{
    if (isEmptyNumberText(text))
        return Numbers::Empty;
    return scanIntFields(text, values, count) >= 1 ? Numbers::Read : Numbers::Malformed;
}

Numbers scanColor(const IString& text, kyColorRGBA& color)
{
    if (isEmptyNumberText(text))
        return Numbers::Empty;
    float c[4] = {color.r, color.g, color.b, color.a};
    if (scanFloatFields(text, c) < 1)
        return Numbers::Malformed;
    color.set(c[0], c[1], c[2], c[3]);
    return Numbers::Read;
}

// Year, month, day, hour, minute, second.
Numbers scanDate(const IString& text, int (&fields)[6])
{
    if (isEmptyNumberText(text))
        return Numbers::Empty;
    return scanDateFields(text, fields) >= 1 ? Numbers::Read : Numbers::Malformed;
}

// The value's numbers and the default's, false when either text is
// malformed. A preference mostly holds its default, and alike texts read
// alike: then the text is read once.
template <class Values, class Read>
bool readValueAndDefault(const IString& valueText, const IString& defaultText, Values& value, Values& fallback,
                         Read read)
{
    if (read(valueText, value) == Numbers::Malformed)
        return false;
    if (defaultText.text() == valueText.text()) {
        fallback = value;
        return true;
    }
    return read(defaultText, fallback) != Numbers::Malformed;
}

// Dates index month tables, so a field outside the calendar is not stored.
bool isCalendarDate(const int* fields)
{
    if (fields[1] < 1 || fields[1] > 12 || fields[3] < 0 || fields[3] > 23 || fields[4] < 0 || fields[4] > 59 ||
        fields[5] < 0 || fields[5] > 60)
        return false;
    kyDate month(fields[0], fields[1], 1);
    return fields[2] >= 1 && fields[2] <= month.daysInMonth();
}

kyDate dateFrom(const int* fields)
{
    kyDate date;
    date.set(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
    return date;
}

// The elements the file holds: its root and one per kind of preference.
enum class Element { Root, Bool, UInt, Int, Float, String, Rect, Point, Color, Date, Other };

// The element a name stands for, compared without regard to case; a name of
// another length is passed over without a comparison.
Element elementNamed(const IString& name)
{
    struct Named {
        std::u16string_view name;
        Element element;
    };
    static constexpr Named elements[] = {
        {u"userPreferences", Element::Root},
        {u"bool", Element::Bool},
        {u"uint", Element::UInt},
        {u"int", Element::Int},
        {u"float", Element::Float},
        {u"string", Element::String},
        {u"rect", Element::Rect},
        {u"point", Element::Point},
        {u"color", Element::Color},
        {u"date", Element::Date},
    };
    for (const Named& named : elements)
        if (named.name.size() == name.length() && kyXML::equalsNoCase(name, named.name.data()))
            return named.element;
    return Element::Other;
}

template <class Preference>
void store(const IString& name, const typename Preference::Value& value, const typename Preference::Value& fallback,
           kyPersistentDataMap& map)
{
    *Preference::registerOrGetIn(name, fallback, map) = value;
}

bool readTrueOrYes(const IString& text)
{
    return kyXML::equalsNoCase(text, u"true") || kyXML::equalsNoCase(text, u"yes");
}

}  // namespace

kyUserPreferenceIO::kyUserPreferenceIO() { m_file = kyOS::Filename("userPreferences.xml"); }

void kyUserPreferenceIO::setFileName(const kyOS::Filename& name)
{
    const IString folder = m_file.directory();
    m_file = folder.isEmpty() ? name : kyOS::Filename(folder, name.path());
}

bool kyUserPreferenceIO::write(const kyPersistentDataMap& map)
{
    // One text each for every preference's value and default: their storage
    // is reused.
    IString valueText;
    IString defaultText;
    return writeEntries(map, u"userPreferences", u"1.1",
                        [&](kyXML::XMLWriter& writer, const IString& name, const kyPersistentData* entry) {
                            const auto* preference = dynamic_cast<const kyUserPreference*>(entry);
                            if (!preference)
                                return true;
                            preference->assignValueText(valueText);
                            preference->assignDefaultText(defaultText);
                            return writer.startElement(preference->kindName()) &&
                                   writer.writeAttribute(u"name", name) && writer.writeAttribute(u"value", valueText) &&
                                   writer.writeAttribute(u"default", defaultText) && writer.endElement();
                        });
}

bool kyUserPreferenceIO::read(kyPersistentDataMap& map)
{
    if (m_file.isEmpty())
        return false;
    kyUserPreferenceContentHandler handler(map);
    const bool parsed = parseWith(handler);
    dumpUserPreferences(map, persistentDataOutput());
    return parsed;
}

bool kyUserPreferenceContentHandler::startElement(const kyXML::IString&, const kyXML::IString& localName,
                                                  const kyXML::IString& qName, const kyXML::SAXAttributes& attributes)
{
    const Element element = elementNamed(localName.isEmpty() ? qName : localName);
    if (element == Element::Root || element == Element::Other)
        return true;
    attributes.assignValueOf(u"name", m_name);
    attributes.assignValueOf(u"value", m_valueText);
    attributes.assignValueOf(u"default", m_defaultText);
    const IString& name = m_name;
    const IString& valueText = m_valueText;
    const IString& defaultText = m_defaultText;

    // A malformed number text skips its own element only: stopping the file
    // there would drop every later preference, and the registry is written
    // back at shutdown.
    switch (element) {
    case Element::Bool:
        store<kyUserPreferenceBool>(name, readTrueOrYes(valueText), readTrueOrYes(defaultText), m_map);
        break;
    case Element::UInt:
        store<kyUserPreferenceUInt>(name, kyXML::parseUInt(valueText, 0), kyXML::parseUInt(defaultText, 0), m_map);
        break;
    case Element::Int:
        store<kyUserPreferenceInt>(name, kyXML::parseInt(valueText, 0), kyXML::parseInt(defaultText, 0), m_map);
        break;
    case Element::Float:
        store<kyUserPreferenceFloat>(name, kyXML::parseFloat(valueText, 0.0f), kyXML::parseFloat(defaultText, 0.0f),
                                     m_map);
        break;
    case Element::String:
        store<kyUserPreferenceString>(name, valueText, defaultText, m_map);
        break;
    case Element::Rect: {
        std::array<int, 4> value = {0, 0, 0, 0}, fallback = {0, 0, 0, 0};
        if (!readValueAndDefault(
                valueText, defaultText, value, fallback,
                [](const IString& text, std::array<int, 4>& ints) { return scanInts(text, ints.data(), 4); }))
            return true;
        store<kyUserPreferenceRect>(name, w32::RECT{value[0], value[1], value[2], value[3]},
                                    w32::RECT{fallback[0], fallback[1], fallback[2], fallback[3]}, m_map);
        break;
    }
    case Element::Point: {
        std::array<int, 2> value = {0, 0}, fallback = {0, 0};
        if (!readValueAndDefault(
                valueText, defaultText, value, fallback,
                [](const IString& text, std::array<int, 2>& ints) { return scanInts(text, ints.data(), 2); }))
            return true;
        store<kyUserPreferencePoint>(name, w32::POINT{value[0], value[1]}, w32::POINT{fallback[0], fallback[1]}, m_map);
        break;
    }
    case Element::Color: {
        kyColorRGBA value(0, 0, 0, 1), fallback(0, 0, 0, 1);
        if (!readValueAndDefault(valueText, defaultText, value, fallback, &scanColor))
            return true;
        store<kyUserPreferenceColor>(name, value, fallback, m_map);
        break;
    }
    case Element::Date: {
        // The default is read over the value's numbers, so a short default
        // takes the missing fields from the value.
        int fields[6] = {2000, 1, 1, 0, 0, 0};
        if (scanDate(valueText, fields) == Numbers::Malformed || !isCalendarDate(fields))
            return true;
        const kyDate value = dateFrom(fields);
        if (scanDate(defaultText, fields) == Numbers::Malformed || !isCalendarDate(fields))
            return true;
        store<kyUserPreferenceDate>(name, value, dateFrom(fields), m_map);
        break;
    }
    case Element::Root:
    case Element::Other:
        break;
    }
    return true;
}
