#pragma once
// TinyXML reads character data one character at a time, which for the long
// sample lists of a pen file costs more than all the rest of the reading.
// Texts that it would keep byte for byte can be set aside: the markup around
// them is parsed alone and the texts are put back into their nodes.
#include "penfiles/xml_markup_scan.h"

#include <tinyxml.h>
#include <string>
#include <vector>

namespace Epos {

// Parses the text (as TiXmlDocument::Parse does, in the document's
// settings, into an empty document) with those of the candidate spans of
// character data set aside that TinyXML keeps as they stand; each must come
// back as a text node of its own. False, with the document to be cleared and
// parsed from the whole text, when no text can be set aside, when one does
// not come back that way, or when the parse fails.
bool parseWithTextsSetAside(const std::string& text, std::vector<TextSpan> candidates, TiXmlDocument& document);

}  // namespace Epos
