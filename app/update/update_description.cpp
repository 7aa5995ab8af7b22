#include "app/update/update_description.h"

#include "foundation/strings/case_blind_compare.h"

#include <cctype>
#include <memory>

namespace {

bool named(const kyXML::IString& name, const char16_t* wanted)
{
    const kyString::IString other(wanted);
    return kyString::equalTextsNoCase(name.c_str(), name.length(), other.c_str(), other.length());
}

std::string lowerUtf8(const kyString::IString& text)
{
    std::string out = text.asUTF8();
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Attribute values by name, the empty text when missing.
kyString::IString attribute(const kyXML::SAXAttributes& attributes, const char16_t* name)
{
    return attributes.getValue(kyString::IString(), name);
}

void readBlock(const kyXML::SAXAttributes& attributes, ZnPlatformRelease& block)
{
    block.value = attribute(attributes, u"value");
    block.display = attribute(attributes, u"display");
    block.comments = attribute(attributes, u"comments");
}

}  // namespace

bool ZnAutoUpdateContentHandler::startDocument()
{
    m_current = ZnProductRecord();
    m_inUpdate = m_inWin = m_inMac = false;
    return true;
}

bool ZnAutoUpdateContentHandler::startElement(const kyXML::IString&, const kyXML::IString& localName,
                                              const kyXML::IString&, const kyXML::SAXAttributes& attributes)
{
    if (named(localName, u"update")) {
        m_current = ZnProductRecord();
        m_inUpdate = true;
        return true;
    }
    if (!m_inUpdate)
        return true;
    if (named(localName, u"version")) {
        m_current = ZnProductRecord();
        m_current.product = attribute(attributes, u"product");
        m_current.value = attribute(attributes, u"value");
        m_current.display = attribute(attributes, u"display");
        m_current.comments = attribute(attributes, u"comments");
    } else if (named(localName, u"win")) {
        readBlock(attributes, m_current.win);
        m_inWin = true;
    } else if (named(localName, u"mac")) {
        readBlock(attributes, m_current.mac);
        m_inMac = true;
    } else if (named(localName, u"downloadPageURL")) {
        kyString::IString value = attribute(attributes, u"value");
        if (m_inWin)
            m_current.win.downloadPageURL = value;
        else if (m_inMac)
            m_current.mac.downloadPageURL = value;
        else
            m_current.downloadPageURL = value;
    } else if (named(localName, u"packageURL")) {
        kyString::IString value = attribute(attributes, u"value");
        if (m_inWin)
            m_current.win.packageURL = value;
        else if (m_inMac)
            m_current.mac.packageURL = value;
    }
    return true;
}

bool ZnAutoUpdateContentHandler::endElement(const kyXML::IString&, const kyXML::IString& localName,
                                            const kyXML::IString&)
{
    if (!m_inUpdate)
        return true;
    if (named(localName, u"version")) {
        if (!m_current.product.isEmpty())
            m_records[lowerUtf8(m_current.product)] = m_current;
    } else if (named(localName, u"win")) {
        m_inWin = false;
    } else if (named(localName, u"mac")) {
        m_inMac = false;
    }
    return true;
}

bool parseUpdateDescription(const std::string& utf8Text, ZnProductRecords& records)
{
    std::unique_ptr<kyXML::SAXXMLReader> reader(kyXML::createReader());
    if (!reader)
        return false;
    ZnAutoUpdateContentHandler handler(records);
    reader->contentHandler = &handler;
    return reader->parseString(kyString::IString(utf8Text.c_str(), kyString::UTF8Encoding));
}
