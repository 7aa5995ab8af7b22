/*
 * Builds elements under a parent node and reads text back. The wide overloads convert to UTF-8 and
 * pass on to the narrow ones, where a null name or text becomes an empty string. LinkEndChild
 * hands each new node to its parent, so callers must not delete what they get back.
 */
#include "penfiles/epos_xml.h"

#include "penfiles/epos_text_converter.h"
#include "penfiles/epos_xpath.h"

namespace Epos {

TiXmlElement* addElement(TiXmlNode* parent, const char* name)
{
    auto* element = new TiXmlElement(name ? name : "");
    parent->LinkEndChild(element);
    return element;
}

TiXmlElement* addTextElement(TiXmlNode* parent, const char* name, const char* text)
{
    TiXmlElement* element = addElement(parent, name);
    element->LinkEndChild(new TiXmlText(text ? text : ""));
    return element;
}

TiXmlElement* addElement(TiXmlNode* parent, const char16_t* name)
{
    // Must outlive the call below, since narrow() points into it; an empty name arrives there as
    // null.
    TextConverter converted(name);
    return addElement(parent, converted.narrow());
}

TiXmlElement* addTextElement(TiXmlNode* parent, const char16_t* name, const char16_t* text)
{
    TextConverter convertedName(name);
    TextConverter convertedText(text);
    return addTextElement(parent, convertedName.narrow(), convertedText.narrow());
}

TiXmlElement* addOwnElement(const IXmlSerializable& object, TiXmlNode* parent)
{
    return addElement(parent, object.getName().c_str());
}

std::string xpathText(const TiXmlNode* node, const char* name)
{
    const TiXmlText* text = selectFirstDescendantText(node, name);
    return text ? std::string(text->Value()) : std::string();
}

}  // namespace Epos
