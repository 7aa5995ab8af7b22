#pragma once
// kyActionXMLDataFile: one recording file being written or read. The
// document holds the recording's duration and its actions in order, each
// with its type name, start time, optional parameters (a value-XML
// dictionary; images become TIFF files beside the document) and the input
// events of interactions.
#include "foundation/xml/xml_sax_delegating_handler.h"
#include "services/actions/action.h"
#include "services/values/image_file_namer.h"

#include <memory>
#include <vector>

class kyDictionary;
class kyValue;
namespace kyValueXML {
class ContentHandler;
}

class kyActionXMLDataFile {
public:
    explicit kyActionXMLDataFile(const kyString::IString& path) : path(path) {}
    // Deletes the actions still held (a load that failed, or one not taken).
    ~kyActionXMLDataFile();
    kyActionXMLDataFile(const kyActionXMLDataFile&) = delete;
    kyActionXMLDataFile& operator=(const kyActionXMLDataFile&) = delete;

    // True when every action and value was written and the file closed; the
    // document replaces an older file only when complete.
    bool write(const std::vector<kyAction*>& list);
    // Fills actions and length; false with the reader's message in errorText.
    bool read();
    // Hands the actions read to the caller.
    std::vector<kyAction*> takeActions();

    kyString::IString path;
    float length = 0.0f;
    std::vector<kyAction*> actions;
    kyString::IString errorText;

    class ContentHandler;
};

class kyActionXMLDataFile::ContentHandler : public kyXML::SAXDelegatingContentHandler {
public:
    enum class Element {
        Recording,
        Duration,
        Actions,
        Action,
        Type,
        Start,
        Properties,
        Events,
        Event,
        TypeId,
        Unknown
    };

    explicit ContentHandler(kyActionXMLDataFile* file);
    ~ContentHandler() override;

    bool onStartElement(const kyXML::IString& uri, const kyXML::IString& localName, const kyXML::IString& qName,
                        const kyXML::SAXAttributes& attributes) override;
    bool onEndElement(const kyXML::IString& uri, const kyXML::IString& localName, const kyXML::IString& qName) override;
    bool onCharacters(const kyXML::IString& text) override;
    bool childFinished(kyXML::SAXContentHandler* finished) override;

private:
    bool fail(const kyString::IString& message);
    Element parentOf(size_t depthFromTop) const;
    void clearActionParts();
    void clearEventParts();
    void setPending(kyValue* value);

    kyActionXMLDataFile* m_file;
    kyValueXML::ImageFileNamer m_namer;
    std::vector<Element> m_stack;
    kyString::IString m_text;
    std::unique_ptr<kyValueXML::ContentHandler> m_valueReader;
    kyValue* m_pending = nullptr;  // the value of the open "properties", retained
    bool m_pendingRead = false;    // a "dict" was read for the open "properties"
    std::string m_actionType;
    float m_start = 0.0f;
    kyDictionary* m_actionProperties = nullptr;  // retained
    kyAction::EventList m_events;                // owned until handed to an action
    std::string m_eventType;
    int m_eventTypeId = -1;
    kyDictionary* m_eventProperties = nullptr;  // retained
};
