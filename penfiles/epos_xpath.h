#pragma once
// The few location paths the pen-document readers use, evaluated over
// TinyXML. Every path is read relative to the given element: a file's
// structure below its "definitions" or "brush" element is what matters, and
// the root-based reading of "/channel" or "//width[1]" would look outside it.
#include <tinyxml.h>
#include <vector>

namespace Epos {

// "name" (and "/name" taken as relative): the element's child elements of
// that name, in document order.
std::vector<TiXmlElement*> selectChildren(const TiXmlNode* context, const char* name);

// ".//name[1]/text()": the first text node, in document order, whose parent
// is a descendant "name" element that is the first "name" child of its own
// parent; null when there is none.
const TiXmlText* selectFirstDescendantText(const TiXmlNode* context, const char* name);

}  // namespace Epos
