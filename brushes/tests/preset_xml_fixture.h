#pragma once
// Writes preset records into a small XML document and reads them back
// through the program's own SAX reader, as the preset file does.
#include "brushes/brush_preset_parameters.h"
#include "foundation/xml/xml_sax_attributes.h"

#include <string>
#include <utility>
#include <vector>

// The document: a "preset" root holding the record's elements.
std::string writeRecordDocument(const kyBrushPresetParameters& record);
// The names of the root's child elements, in order.
std::vector<std::string> childElementNames(const std::string& document);
// Reads every element of the document into target.
bool readRecordDocument(const std::string& document, kyBrushPresetParameters& target);
kyXML::SAXAttributesImpl attributesOf(std::vector<std::pair<std::u16string, std::u16string>> pairs);
