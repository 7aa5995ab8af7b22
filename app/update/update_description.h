#pragma once
// The maker's update description: an XML document of products and their
// versions per platform. Each "version" element yields one record; records
// are kept by lower-case product name, a later one replacing an earlier.
#include "foundation/xml/xml_sax.h"

#include <map>
#include <string>

struct ZnPlatformRelease {
    kyString::IString value, display, comments, downloadPageURL, packageURL;
};

struct ZnProductRecord {
    kyString::IString product;
    ZnPlatformRelease win;
    ZnPlatformRelease mac;
    kyString::IString value, display, comments, downloadPageURL;
};

using ZnProductRecords = std::map<std::string, ZnProductRecord>;

class ZnAutoUpdateContentHandler : public kyXML::SAXContentHandler {
public:
    explicit ZnAutoUpdateContentHandler(ZnProductRecords& records) : m_records(records) {}

    bool startDocument() override;
    bool startElement(const kyXML::IString& uri, const kyXML::IString& localName, const kyXML::IString& qName,
                      const kyXML::SAXAttributes& attributes) override;
    bool endElement(const kyXML::IString& uri, const kyXML::IString& localName, const kyXML::IString& qName) override;

private:
    ZnProductRecords& m_records;
    ZnProductRecord m_current;
    bool m_inUpdate = false;
    bool m_inWin = false;
    bool m_inMac = false;
};

// False when the text is not a well-formed document.
bool parseUpdateDescription(const std::string& utf8Text, ZnProductRecords& records);
