#pragma once
// kyValueXML: the XML form of a value tree. write puts one value as the next
// element of an open writer (images go into TIFF files beside the
// document); ContentHandler rebuilds a tree from those elements.
#include "foundation/xml/xml_sax_delegating_handler.h"
#include "foundation/xml/xml_writer.h"
#include "services/values/image_file_namer.h"
#include "services/values/value.h"

#include <memory>

namespace kyValueXML {

// False at the first value that cannot be written; what was written stays.
bool write(kyXML::XMLWriter& writer, ImageFileNamer& namer, const kyValue* value);

// Receives the elements of one value and holds the root it built, retained,
// until destroyed; an owner retains rootValue before destroying the handler.
class ContentHandler : public kyXML::SAXDelegatingContentHandler {
public:
    enum State {
        Empty = 0,
        InRootDictionary = 1,  // a "key" must come next
        InKey = 2,
        AfterKey = 3,  // the key's value must come next
        InDictionaryValue = 4,
        InRootArray = 5,
        InArrayItem = 6,
        InRootSimpleValue = 7,
        Complete = 8,
    };

    explicit ContentHandler(ImageFileNamer* namer);
    ~ContentHandler() override;

    bool onStartElement(const kyXML::IString& uri, const kyXML::IString& localName, const kyXML::IString& qName,
                        const kyXML::SAXAttributes& attributes) override;
    bool onEndElement(const kyXML::IString& uri, const kyXML::IString& localName, const kyXML::IString& qName) override;
    bool onCharacters(const kyXML::IString& text) override;
    bool childFinished(kyXML::SAXContentHandler* finished) override;

    kyValue* rootValue() const { return root; }

    ImageFileNamer* namer;
    State state = Empty;
    kyValue* root = nullptr;
    kyString::IString key;
    kyString::IString text;       // collected since the last start tag
    kyString::IString imagePath;  // of the open "image" element

private:
    bool fail(const char16_t* message);
    bool startContainer(bool isArray, const kyXML::IString& uri, const kyXML::IString& localName,
                        const kyXML::IString& qName, const kyXML::SAXAttributes& attributes);
    // The value of the simple element that ends; false (with a message) when
    // its image cannot be read.
    bool makeSimpleValue(const kyXML::IString& name, kyValue** made);
    void setRoot(kyValue* value);
    void storeInRoot(kyValue* value);

    std::unique_ptr<ContentHandler> nested;
};

}  // namespace kyValueXML
