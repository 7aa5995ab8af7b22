/*
 * Answers two kinds of query by walking TinyXML nodes: direct children of a name, and the first
 * text under a named descendant. The text search goes in document order and tests each text node's
 * parent, rather than finding elements first. A null context or name yields an empty result.
 */
#include "penfiles/epos_xpath.h"

#include "penfiles/xml_document_order.h"

#include <cstring>

namespace Epos {

std::vector<TiXmlElement*> selectChildren(const TiXmlNode* context, const char* name)
{
    std::vector<TiXmlElement*> nodes;
    if (!context || !name)
        return nodes;
    // Drops one leading slash, so "/channel" looks for "channel".
    if (*name == '/')
        ++name;
    for (const TiXmlElement* child = context->FirstChildElement(name); child; child = child->NextSiblingElement(name))
        nodes.push_back(const_cast<TiXmlElement*>(child));
    return nodes;
}

namespace {

// Only elements count as siblings of the same name: a text or comment node
// may carry the same value.
bool hasEarlierSiblingElement(const TiXmlElement* element, const char* name)
{
    for (const TiXmlNode* node = element->PreviousSibling(); node; node = node->PreviousSibling())
        if (node->ToElement() && std::strcmp(node->Value(), name) == 0)
            return true;
    return false;
}

}  // namespace

const TiXmlText* selectFirstDescendantText(const TiXmlNode* context, const char* name)
{
    if (!context || !name)
        return nullptr;
    const TiXmlNode* node = context->FirstChild();
    while (node) {
        if (const TiXmlText* text = node->ToText()) {
            // The context's own text does not count. "First" is judged per parent: if only the
            // second of two "width" siblings has text, neither matches and the walk goes on.
            const TiXmlNode* parent = text->Parent();
            const TiXmlElement* element = parent ? parent->ToElement() : nullptr;
            if (parent != context && element && std::strcmp(element->Value(), name) == 0 &&
                !hasEarlierSiblingElement(element, name))
                return text;
        }
        node = nextInDocumentOrder(node, context);
    }
    return nullptr;
}

}  // namespace Epos
