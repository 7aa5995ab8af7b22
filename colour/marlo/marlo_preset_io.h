#pragma once
// The Marlo presets file, "marloPresets.xml" in the application folder: the
// enabled custom colours of the registry (those with a base colour name),
// in the registry's name order:
//
//   <marloPresets version="1.2">
//     <marlo name="..." baseColorName="..." group="...">
//       <color r="..." g="..." b="..." a="..."/>
//       <object cmdId="..." enable="true"/>
//     </marlo>
//   </marloPresets>
//
// The reader compares element and attribute names without regard to case;
// a missing attribute reads as empty text, a missing number as 0, and
// channels keep their low eight bits.
#include "colour/marlo/marlo_preset.h"
#include "services/preferences/persistent_data_io.h"

class kyMarloPresetIO : public kyPersistentDataIO {
public:
    kyMarloPresetIO();

    const kyOS::Filename& filename() const { return m_file; }

    // Written under a temporary name that takes the file's name only when
    // complete; false when the path is empty or anything failed (the old
    // file then stays as it was).
    bool write(const kyPersistentDataMap& map) override;
    // Registers what it reads in the map (the program passes the registry);
    // what was read before a parse failure stays. False when the file is
    // missing or not well formed.
    bool read(kyPersistentDataMap& map) override;
};

class kyMarloPresetContentHandler : public kyPersistentDataContentHandler {
public:
    explicit kyMarloPresetContentHandler(kyPersistentDataMap& map);

    bool endDocument() override;
    bool endElement(const kyXML::IString& uri, const kyXML::IString& localName, const kyXML::IString& qName) override;
    bool startDocument() override;
    bool startElement(const kyXML::IString& uri, const kyXML::IString& localName, const kyXML::IString& qName,
                      const kyXML::SAXAttributes& attributes) override;

private:
    void reset();

    kyPersistentDataMap& m_map;
    // Collects the fields of the "marlo" element being read.
    kyMarloPreset m_scratch;
    kyString::IString m_name;
    kyString::IString m_baseColorName;
    kyString::IString m_group;
};
