#pragma once
// The Rondel menu file, "RondelMMDefinition.xml" in the application folder:
// every stored definition that was filled, in store order.
//
//   <RondelMMDefinition version="1.1">
//     <MM name="MM0">
//       <MMTooltip value="Tools | Views"/>
//       <MMRondelOverlay normal="..." disabled="..." rolledOver="..." pressed="..."/>
//       <MMCmd name="0" value="500"/>   (eight of them, in menu order a ... h)
//     </MM>
//   </RondelMMDefinition>
//
// The reader compares element names without regard to case and takes the
// attributes by name. A file of version "1.0" is refused; any other
// version, or none, is read. Definitions already in the store stay.
#include "marking_menus/dispatch/mm_definition.h"
#include "services/preferences/persistent_data_io.h"

class ZnRondelMMIO : public kyPersistentDataIO {
public:
    ZnRondelMMIO();

    const kyOS::Filename& filename() const { return m_file; }

    // Written under a temporary name that takes the file's name only when
    // complete; false when the path is empty or the file could not be
    // written (the old file then stays as it was).
    bool write(const kyPersistentDataMap& store) override;
    // False for a missing file, malformed XML or a refused version; what was
    // read before the failure stays in the store.
    bool read(kyPersistentDataMap& store) override;
};

class ZnRondelMMContentHandler : public kyPersistentDataContentHandler {
public:
    explicit ZnRondelMMContentHandler(kyPersistentDataMap& store);
    ~ZnRondelMMContentHandler() override;

    bool characters(const kyXML::IString& text) override;
    bool endDocument() override;
    bool endElement(const kyXML::IString& uri, const kyXML::IString& localName, const kyXML::IString& qName) override;
    bool startDocument() override;
    bool startElement(const kyXML::IString& uri, const kyXML::IString& localName, const kyXML::IString& qName,
                      const kyXML::SAXAttributes& attributes) override;

private:
    void reset();

    kyPersistentDataMap& m_store;
    ZnMMDefinition* m_currentDefinition = nullptr;
    // Collected whether or not an MM element is open: ids read outside one
    // count for the next.
    std::vector<int> m_pendingCommands;
    kyString::IString m_currentName;
};

// Where the program keeps the file: the application folder inside the
// user's application-data folder, set once at start-up. Until it is set,
// loading and saving do nothing and answer false.
void setRondelMenusFolder(const kyOS::Filename& applicationFolder);
// The store written to the file.
bool saveRondelMenus();
// The file read into the store. A file that exists but cannot be read (not
// well formed, a refused version) is first kept beside it as
// "RondelMMDefinition.xml.bak", since the defaults are written over it next.
bool loadRondelMenus();
