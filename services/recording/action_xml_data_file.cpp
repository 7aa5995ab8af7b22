/*
 * Turns a list of actions into a recording document and back. Writing streams each action through
 * small helpers that carry a success flag along, so one failed part still lets the others be
 * written. Reading is event driven: the content handler keeps a stack of open elements, gathers
 * the parts of the open action or event in members, and builds the object when its end tag
 * arrives. A "dict" subtree goes to a separate value reader, whose result comes back through
 * childFinished. Ownership moves step by step from the handler to the action, to the data file,
 * and to whoever takes the list.
 */
#include "services/recording/action_xml_data_file.h"

#include "foundation/files/filename.h"
#include "foundation/xml/xml_value_text.h"
#include "foundation/xml/xml_writer.h"
#include "services/actions/action_event.h"
#include "services/actions/action_registry.h"
#include "services/actions/event_factory.h"
#include "services/values/dictionary_value.h"
#include "services/values/value_xml.h"

#include <memory>

using kyString::IString;
using Element = kyActionXMLDataFile::ContentHandler::Element;

namespace {

// The folder image files go to: the document's own.
IString folderOf(const IString& path)
{
    // A path without a directory part gives an empty string here, and "." then stands for the
    // current directory.
    const IString folder = kyOS::Filename(path).directory();
    return folder.isEmpty() ? IString(u".") : folder;
}

IString fromUtf8(const kyString::CString& text) { return IString(text.c_str(), kyString::UTF8Encoding); }

IString seconds(float value) { return kyXML::floatToString(value, 6); }

// Writes the dictionary (when there is one) inside "properties" and releases it.
bool writeProperties(kyXML::XMLWriter& writer, kyValueXML::ImageFileNamer& namer, kyDictionary* properties)
{
    // Uses up one reference of the dictionary, also when writing fails, so the caller must not
    // release it. Null counts as success and leaves the element out.
    if (!properties)
        return true;
    // In the lines that follow, the call stands before "&& written", so it runs even after a
    // failure. Reversed, a failed value would skip endElement and leave "properties" open around
    // whatever comes next.
    bool written = writer.startElement(u"properties");
    written = kyValueXML::write(writer, namer, properties) && written;
    written = writer.endElement() && written;
    properties->release();
    return written;
}

// The reader does not depend on the order used here: it collects an action's parts until the end
// tag.
bool writeAction(kyXML::XMLWriter& writer, kyValueXML::ImageFileNamer& namer, const kyAction& action)
{
    bool written = writer.startElement(u"action") && writer.writeElement(u"type", fromUtf8(action.typeName())) &&
                   writer.writeElement(u"start", seconds(action.time));
    written = writeProperties(writer, namer, action.properties()) && written;
    // An action without events gets no "events" element at all.
    if (!action.events.empty()) {
        written = writer.startElement(u"events") && written;
        for (const kyActionEvent* event : action.events) {
            // Type and id are always written: the reader cannot recreate an
            // event without its id.
            const IString typeId = kyXML::uintToString(event->typeId());
            written = writer.startElement(u"event") && writer.writeElement(u"type", fromUtf8(event->typeName())) &&
                      writer.writeElement(u"typeid", typeId) && written;
            written = writeProperties(writer, namer, event->properties()) && written;
            written = writer.endElement() && written;
        }
        written = writer.endElement() && written;
    }
    return writer.endElement() && written;
}

struct NamedElement {
    const char16_t* name;
    Element element;
};

const NamedElement kElements[] = {
    {u"recording", Element::Recording},   {u"duration", Element::Duration}, {u"actions", Element::Actions},
    {u"action", Element::Action},         {u"type", Element::Type},         {u"start", Element::Start},
    {u"properties", Element::Properties}, {u"events", Element::Events},     {u"event", Element::Event},
    {u"typeid", Element::TypeId},
};

// "dict" is handed to the value reader and never stands on the stack.
bool isDict(const IString& name) { return kyXML::equalsNoCase(name, u"dict"); }

// The scan ignores case, so "TypeID" finds TypeId. A name outside the table gives Unknown, which
// some parents skip and others refuse.
Element elementNamed(const IString& name)
{
    for (const NamedElement& known : kElements)
        if (kyXML::equalsNoCase(name, known.name))
            return known.element;
    return Element::Unknown;
}

IString trimmed(const IString& text)
{
    IString copy = text;
    copy.stripLeadingSpace();
    copy.stripTrailingSpace();
    return copy;
}

// Nulling the pointer makes a second call harmless, which the clear functions and the destructor
// rely on.
template <class T>
void releaseAndClear(T*& value)
{
    if (value)
        value->release();
    value = nullptr;
}

}  // namespace

kyActionXMLDataFile::~kyActionXMLDataFile()
{
    for (kyAction* action : actions)
        delete action;
}

// The swap leaves the member empty, so the destructor has nothing to delete and the caller becomes
// the sole owner.
std::vector<kyAction*> kyActionXMLDataFile::takeActions()
{
    std::vector<kyAction*> taken;
    taken.swap(actions);
    return taken;
}

// Null entries in the list are skipped without making the save fail.
bool kyActionXMLDataFile::write(const std::vector<kyAction*>& list)
{
    kyXML::XMLWriter writer;
    if (!writer.open(path))
        return false;
    // One namer, set to the document's folder, is passed along through all actions.
    kyValueXML::ImageFileNamer namer(folderOf(path));
    // "recording" and "actions" stay open after this chain; endAllElements closes them once the
    // list is done.
    bool written = writer.writeDeclaration() && writer.startElement(u"recording") &&
                   writer.writeAttribute(u"version", u"1.2") && writer.writeElement(u"duration", seconds(length)) &&
                   writer.startElement(u"actions");
    // A value that fails does not stop the file, but the save reports it.
    for (const kyAction* action : list)
        if (action)
            written = writeAction(writer, namer, *action) && written;
    written = writer.endAllElements() && written;
    // close comes first in the expression so that it also runs after a failed write.
    return writer.close() && written;
}

// On failure, actions finished before the error stay in the list until the destructor deletes
// them, so a caller must check the result before taking them.
bool kyActionXMLDataFile::read()
{
    std::unique_ptr<kyXML::SAXXMLReader> reader(kyXML::createReader());
    if (!reader)
        return false;
    ContentHandler handler(this);
    reader->contentHandler = &handler;
    const bool parsed = reader->parse(path);
    // Copied out because the handler, and its message with it, ends with this function.
    errorText = handler.errorText;
    return parsed;
}

kyActionXMLDataFile::ContentHandler::ContentHandler(kyActionXMLDataFile* file)
    : m_file(file), m_namer(folderOf(file->path))
{}

kyActionXMLDataFile::ContentHandler::~ContentHandler()
{
    // After a parse that stopped inside a "dict", the base class may still point at the value
    // reader; the pointer is cleared before the reader is destroyed.
    child = nullptr;
    m_valueReader.reset();
    releaseAndClear(m_pending);
    clearActionParts();
}

bool kyActionXMLDataFile::ContentHandler::fail(const IString& message)
{
    errorText = message;
    return false;
}

// Counts down from the innermost open element. With Recording, Actions, Action on the stack, 0
// gives Action, 1 gives Actions and 3 gives Unknown.
Element kyActionXMLDataFile::ContentHandler::parentOf(size_t depthFromTop) const
{
    return m_stack.size() > depthFromTop ? m_stack[m_stack.size() - 1 - depthFromTop] : Element::Unknown;
}

void kyActionXMLDataFile::ContentHandler::clearEventParts()
{
    m_eventType.clear();
    // -1 marks that no "typeid" has been read for this event.
    m_eventTypeId = -1;
    releaseAndClear(m_eventProperties);
}

// Deletes the collected events, so the list must be emptied beforehand once an action has taken
// them over.
void kyActionXMLDataFile::ContentHandler::clearActionParts()
{
    m_actionType.clear();
    m_start = 0.0f;
    releaseAndClear(m_actionProperties);
    for (kyActionEvent* event : m_events)
        delete event;
    m_events.clear();
    clearEventParts();
}

// Retains the new value before releasing the old one, so passing the value already held cannot
// destroy it.
void kyActionXMLDataFile::ContentHandler::setPending(kyValue* value)
{
    if (value)
        value->retain();
    releaseAndClear(m_pending);
    m_pending = value;
}

bool kyActionXMLDataFile::ContentHandler::onStartElement(const kyXML::IString& uri, const kyXML::IString& localName,
                                                         const kyXML::IString& qName,
                                                         const kyXML::SAXAttributes& attributes)
{
    const IString& name = localName.isEmpty() ? qName : localName;
    if (m_stack.empty()) {
        if (elementNamed(name) != Element::Recording)
            return fail(u"expected recording element");
        m_stack.push_back(Element::Recording);
        return true;
    }
    m_text.erase(0);  // keeps its storage for the next text
    const Element parent = m_stack.back();
    // Everything below an unknown element is pushed as Unknown too, even a known name. The stack
    // then stays in step with the end tags, and a "type" inside a foreign element cannot overwrite
    // the action's own.
    if (parent == Element::Unknown) {
        m_stack.push_back(Element::Unknown);
        return true;
    }
    if (parent == Element::Properties && isDict(name)) {
        // Tests the flag rather than m_pending, so a second "dict" is refused even if the first
        // one produced no value.
        if (m_pendingRead)
            return fail(IString(u"multiple ").append(name).append(u" elements not permitted"));
        m_pendingRead = true;
        m_valueReader.reset(new kyValueXML::ContentHandler(&m_namer));
        return delegateElement(m_valueReader.get(), uri, localName, qName, attributes);
    }
    const Element element = elementNamed(name);
    // These elements hold text alone, so even an unknown child is an error here. This also means
    // m_text contains nothing but the element's own text at its end tag.
    if (parent == Element::Start || parent == Element::Duration || parent == Element::Type || parent == Element::TypeId)
        return fail(IString(u"unexpected element: ").append(name));
    bool allowed = false;
    switch (parent) {
    case Element::Recording:
        allowed = element == Element::Actions || element == Element::Duration || element == Element::Unknown;
        break;
    case Element::Actions:
        if (element != Element::Action)
            return fail(u"expected action element");
        // Starting afresh keeps parts of the previous action from leaking in: an action without
        // "start" gets time 0.
        clearActionParts();
        allowed = true;
        break;
    case Element::Action:
        allowed = element == Element::Events || element == Element::Properties || element == Element::Start ||
                  element == Element::Type || element == Element::Unknown;
        break;
    case Element::Events:
        if (element != Element::Event)
            return fail(u"expected event element");
        clearEventParts();
        allowed = true;
        break;
    case Element::Event:
        allowed = element == Element::Properties || element == Element::Type || element == Element::TypeId ||
                  element == Element::Unknown;
        break;
    case Element::Properties:
        allowed = element == Element::Unknown;
        break;
    default:
        break;
    }
    if (!allowed)
        return fail(IString(u"unexpected element: ").append(name));
    if (element == Element::Properties) {
        // Each "properties" begins without a value, so an empty one cannot pick up an earlier
        // dictionary.
        setPending(nullptr);
        m_pendingRead = false;
    }
    m_stack.push_back(element);
    return true;
}

// A parser may deliver one text in several pieces, so they are joined here.
bool kyActionXMLDataFile::ContentHandler::onCharacters(const kyXML::IString& text)
{
    m_text.append(text);
    return true;
}

bool kyActionXMLDataFile::ContentHandler::childFinished(kyXML::SAXContentHandler* finished)
{
    auto* reader = static_cast<kyValueXML::ContentHandler*>(finished);
    // The value is retained before the reader is destroyed, so it outlives the reader.
    setPending(reader->rootValue());
    m_valueReader.reset();
    return true;
}

bool kyActionXMLDataFile::ContentHandler::onEndElement(const kyXML::IString&, const kyXML::IString&,
                                                       const kyXML::IString&)
{
    if (m_stack.empty())
        return true;
    const Element element = m_stack.back();
    m_stack.pop_back();
    // Read after the pop, so depth 0 is the element that encloses the one just closed.
    const Element parent = parentOf(0);
    switch (element) {
    // Actions and events both have a "type"; the enclosing element decides which member receives
    // it.
    case Element::Type: {
        const IString text = trimmed(m_text);
        const std::string type = text.isEmpty() ? std::string() : text.asUTF8();
        if (parent == Element::Action)
            m_actionType = type;
        else if (parent == Element::Event)
            m_eventType = type;
        break;
    }
    case Element::Start:
        m_start = kyXML::parseFloat(m_text, 0.0f);
        break;
    case Element::Duration:
        m_file->length = kyXML::parseFloat(m_text, 0.0f);
        break;
    case Element::TypeId:
        m_eventTypeId = kyXML::parseInt(m_text, 0);
        break;
    case Element::Properties: {
        // The reference moves from m_pending to this local, and each path below must either store
        // it or release it.
        kyValue* value = m_pending;
        m_pending = nullptr;
        m_pendingRead = false;
        if (!value)
            break;
        auto* dictionary = dynamic_cast<kyDictionary*>(value);
        if (!dictionary) {
            value->release();
            return false;
        }
        // "properties" is accepted only inside an action or an event, so anything other than Event
        // means the action. A repeated element replaces the earlier dictionary.
        kyDictionary*& target = parent == Element::Event ? m_eventProperties : m_actionProperties;
        releaseAndClear(target);
        target = dictionary;  // keeps the reference taken by setPending
        break;
    }
    case Element::Event: {
        if (m_eventTypeId == -1)
            return fail(u"missing or invalid typeid element");
        kyActionEvent* event = ZnEventFactory::instance().createEvent(m_eventTypeId);
        if (!event) {
            IString message;
            message.format(u"invalid event typeid: %d", m_eventTypeId);
            return fail(message);
        }
        if (m_eventProperties)
            event->setProperties(*m_eventProperties);
        // From here the handler owns the event and deletes it if its action is never completed.
        m_events.push_back(event);
        clearEventParts();
        break;
    }
    case Element::Action: {
        if (m_actionType.empty())
            return fail(u"missing or empty type element");
        // If this fails, the events still belong to the handler and are deleted with its other
        // parts.
        kyAction* action = kyActionRegistry::instance().createAction(kyString::CString(m_actionType.c_str()),
                                                                     m_actionProperties, m_events);
        if (!action)
            return fail(
                IString(u"invalid action type: ").append(IString(m_actionType.c_str(), kyString::UTF8Encoding)));
        // Must come before clearActionParts, which would otherwise delete events the action is
        // using.
        m_events.clear();  // the action owns them now
        action->time = m_start;
        m_file->actions.push_back(action);
        clearActionParts();
        break;
    }
    default:
        break;
    }
    return true;
}
