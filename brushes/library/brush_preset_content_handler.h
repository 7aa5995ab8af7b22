/*
 * Keeps the place in the document between callbacks: the group index, the open brush and whether a
 * default or quickgroup element is open. A brush reaches the library only at its end tag, so a
 * half-read one is dropped. The library is held by reference and must outlive the handler.
 */
#pragma once
// ZnBrushPresetContentHandler: turns a brush preset document into library
// groups, brushes and quick-group entries as the parser reports it.
#include "brushes/library/brush_preset.h"
#include "services/preferences/persistent_data_io.h"

class ZnBrushLibrary;

class ZnBrushPresetContentHandler : public kyPersistentDataContentHandler {
public:
    ZnBrushPresetContentHandler(ZnBrushLibrary& library, bool importMode);
    ~ZnBrushPresetContentHandler() override;

    bool startDocument() override;
    bool startElement(const kyString::IString& uri, const kyString::IString& localName, const kyString::IString& qName,
                      const kyXML::SAXAttributes& attributes) override;
    bool endElement(const kyString::IString& uri, const kyString::IString& localName,
                    const kyString::IString& qName) override;

private:
    void reset();

    // -1 while no group is selected.
    int m_groupIndex = -1;
    // Both targets are null when no brush is open.
    kyBrushPresetParameters* m_factoryTarget = nullptr;
    kyBrushPresetParameters* m_currentTarget = nullptr;
    bool m_inDefault = false;
    bool m_inQuickGroup = false;
    ZnBrushLibrary& m_library;
    ZnBrushPresetRef m_openBrush;
    bool m_importMode;
};
