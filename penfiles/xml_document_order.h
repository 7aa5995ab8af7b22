#pragma once
// A walk of a TinyXML tree in document order, without recursion.
#include <tinyxml.h>

namespace Epos {

// The node after `node` in document order among the descendants of
// `context`: its first child, else the next sibling of it or of its nearest
// ancestor that has one; null after the last.
template <class Node>
Node* nextInDocumentOrder(Node* node, const TiXmlNode* context)
{
    if (node->FirstChild())
        return node->FirstChild();
    while (node != context && !node->NextSibling())
        node = node->Parent();
    return node == context ? nullptr : node->NextSibling();
}

}  // namespace Epos
