/*
 * Saves the Rondel menu store as XML and reads it back. Writing turns each named entry into an MM
 * element with its tooltip, pictures and commands. Reading collects one menu at a time in the
 * content handler and stores it when its MM element ends. The functions at the end work on one
 * program-wide file and do nothing with it until setRondelMenusFolder has succeeded, so that call
 * has to come first.
 */
#include "marking_menus/dispatch/rondel_mm_io.h"

#include "foundation/files/file.h"
#include "foundation/files/file_operations.h"
#include "foundation/xml/xml_value_text.h"
#include "foundation/xml/xml_writer.h"

using kyString::IString;

namespace {

bool isNamed(const IString& element, const char16_t* name) { return kyXML::equalsNoCase(element, name); }

IString attribute(const kyXML::SAXAttributes& attributes, const char16_t* name)
{
    return attributes.getValue(IString(), IString(name));
}

bool writeDefinition(kyXML::XMLWriter& writer, const IString& key, const ZnMMDefinition& definition)
{
    // Each writer call runs only if the ones before it succeeded, so the first failure stops the
    // output and is returned.
    bool written = writer.startElement(u"MM") && writer.writeAttribute(u"name", key) &&
                   writer.startElement(u"MMTooltip") && writer.writeAttribute(u"value", definition.tooltip) &&
                   writer.endElement() && writer.startElement(u"MMRondelOverlay");
    // A definition read without pictures is written with empty names.
    static const char16_t* const kStates[4] = {u"normal", u"disabled", u"rolledOver", u"pressed"};
    for (std::size_t i = 0; i < 4 && written; ++i)
        written = writer.writeAttribute(kStates[i],
                                        i < definition.overlayImages.size() ? definition.overlayImages[i] : IString());
    written = written && writer.endElement();
    // The name attribute is just the position, 0 to 7 for a full menu. The reader ignores it and
    // goes by the order of the elements, so they must be written in menu order.
    for (std::size_t i = 0; i < definition.commands.size() && written; ++i)
        written = writer.startElement(u"MMCmd") && writer.writeAttribute(u"name", kyXML::intToString(int(i))) &&
                  writer.writeAttribute(u"value", kyXML::intToString(definition.commands[i])) && writer.endElement();
    return written && writer.endElement();
}

// The program's file, pointed at its folder at start-up; no file until then.
ZnRondelMMIO& programFile()
{
    static ZnRondelMMIO io;
    return io;
}

bool& programFileSet()
{
    static bool set = false;
    return set;
}

}  // namespace

ZnRondelMMIO::ZnRondelMMIO() { m_file = kyOS::Filename("RondelMMDefinition.xml"); }

bool ZnRondelMMIO::write(const kyPersistentDataMap& store)
{
    return writeEntries(store, u"RondelMMDefinition", u"1.1",
                        [](kyXML::XMLWriter& writer, const IString& key, const kyPersistentData* entry) {
                            const auto* data = dynamic_cast<const ZnRondelMMData*>(entry);
                            // Answering true for a skipped entry keeps it from counting as a write
                            // failure. Entries of another type are skipped as well as unnamed
                            // ones.
                            if (!data || data->definition.name == unnamedDefinitionName())
                                return true;
                            // The map key is written as the menu's name, and on reading it becomes
                            // both the key and the definition's name.
                            return writeDefinition(writer, key, data->definition);
                        });
}

bool ZnRondelMMIO::read(kyPersistentDataMap& store)
{
    // Menus go into the store as each one ends, so a read that fails part way can leave the
    // earlier ones there.
    ZnRondelMMContentHandler handler(store);
    return parseWith(handler);
}

ZnRondelMMContentHandler::ZnRondelMMContentHandler(kyPersistentDataMap& store) : m_store(store) {}

ZnRondelMMContentHandler::~ZnRondelMMContentHandler() { reset(); }

void ZnRondelMMContentHandler::reset()
{
    // Drops a menu whose end was never reached. The pointer must be nulled, since reset runs again
    // at the next start and in the destructor.
    delete m_currentDefinition;
    m_currentDefinition = nullptr;
    m_currentName = IString();
    m_pendingCommands.clear();
}

bool ZnRondelMMContentHandler::characters(const IString&) { return true; }

bool ZnRondelMMContentHandler::startDocument()
{
    reset();
    return true;
}

bool ZnRondelMMContentHandler::endDocument() { return true; }

bool ZnRondelMMContentHandler::startElement(const IString&, const IString& localName, const IString&,
                                            const kyXML::SAXAttributes& attributes)
{
    if (isNamed(localName, u"RondelMMDefinition")) {
        reset();
        // Files of the first format hold other menus: they are not read.
        return !kyXML::equalsNoCase(attribute(attributes, u"version"), u"1.0");
    }
    if (isNamed(localName, u"MM")) {
        // A second MM start before the end of the first replaces it.
        delete m_currentDefinition;
        m_currentDefinition = new ZnMMDefinition;
        m_currentName = attribute(attributes, u"name");
        m_currentDefinition->setName(m_currentName);
    } else if (isNamed(localName, u"MMTooltip")) {
        // Outside an MM element there is no current definition, and the tooltip is ignored.
        if (m_currentDefinition)
            m_currentDefinition->setTooltip(attribute(attributes, u"value"));
    } else if (isNamed(localName, u"MMRondelOverlay")) {
        if (m_currentDefinition)
            m_currentDefinition->setOverlayImages(attribute(attributes, u"normal"), attribute(attributes, u"disabled"),
                                                  attribute(attributes, u"rolledOver"),
                                                  attribute(attributes, u"pressed"));
    } else if (isNamed(localName, u"MMCmd")) {
        // Only the first eight count: more are not kept, so a file cannot
        // make the list grow without bound.
        if (m_pendingCommands.size() < 8)
            m_pendingCommands.push_back(kyXML::parseInt(attribute(attributes, u"value"), 0));
    }
    return true;
}

bool ZnRondelMMContentHandler::endElement(const IString&, const IString& localName, const IString&)
{
    // Ends of the inner elements need no work; only the end of an open MM completes a menu.
    if (!isNamed(localName, u"MM") || !m_currentDefinition)
        return true;
    // setCommands needs eight values, so a short list is filled up with 9999, an id that has no
    // row in the command table. Six MMCmd elements leave the last two positions, down and lower
    // right, at 9999.
    m_pendingCommands.resize(8, 9999);
    const std::vector<int>& c = m_pendingCommands;
    m_currentDefinition->setCommands(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
    // The store takes a copy, which is why reset may delete the current definition straight after.
    // If the name is already stored, this menu is dropped.
    storeDefinitionIn(m_store, m_currentName, *m_currentDefinition);
    reset();
    return true;
}

void setRondelMenusFolder(const kyOS::Filename& applicationFolder)
{
    // The outcome is kept, so after a failed call saving and loading both answer false without
    // touching a file.
    programFileSet() = programFile().setApplicationFolder(applicationFolder);
}

bool saveRondelMenus() { return programFileSet() && programFile().write(rondelMMDataStore()); }

bool loadRondelMenus()
{
    if (!programFileSet())
        return false;
    ZnRondelMMIO& io = programFile();
    if (io.read(rondelMMDataStore()))
        return true;
    // A file that exists but could not be read is moved aside with ".bak" added to its name, so a
    // later save does not overwrite its contents. A file that is simply missing only gives false.
    if (kyOS::exists(io.filename()))
        kyOS::moveFile(io.filename(), kyOS::Filename(io.filename().path() + IString(u".bak")));
    return false;
}
