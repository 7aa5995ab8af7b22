#pragma once
// The user preferences file, "userPreferences.xml": the registry written as
// one empty element per preference (named by its kind, with name, value and
// default attributes) under the root "userPreferences" version "1.1".
#include "services/preferences/persistent_data_io.h"

class kyUserPreferenceIO : public kyPersistentDataIO {
public:
    kyUserPreferenceIO();

    // Keeps the folder and changes the name.
    void setFileName(const kyOS::Filename& name);
    const kyOS::Filename& filename() const { return m_file; }

    // Written under a temporary name that replaces the file only when
    // complete; false when the path is empty or anything failed.
    bool write(const kyPersistentDataMap& map) override;
    // Fills the map through registerOrGetIn; what was read before a parse
    // failure stays. Dumps the map to persistentDataOutput() in any case.
    bool read(kyPersistentDataMap& map) override;
};

class kyUserPreferenceContentHandler : public kyPersistentDataContentHandler {
public:
    explicit kyUserPreferenceContentHandler(kyPersistentDataMap& map) : m_map(map) {}

    bool startElement(const kyXML::IString& uri, const kyXML::IString& localName, const kyXML::IString& qName,
                      const kyXML::SAXAttributes& attributes) override;

private:
    kyPersistentDataMap& m_map;
    // The attributes of the element being read, kept for their storage.
    kyXML::IString m_name;
    kyXML::IString m_valueText;
    kyXML::IString m_defaultText;
};
