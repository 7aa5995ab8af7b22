#pragma once
// Element builders and the text query over TinyXML, and the base of every
// pen-document class that maps itself to one XML element.
#include <tinyxml.h>
#include <string>

namespace Epos {

class IXmlSerializable {
public:
    explicit IXmlSerializable(const std::string& name) : name(name) {}
    virtual ~IXmlSerializable() = default;
    // Writes this object as a new child of the parent.
    virtual bool Serialize(TiXmlElement* parent) = 0;
    // Reads this object from its own element.
    virtual bool DeSerialize(TiXmlElement* element) = 0;
    virtual std::string getName() const { return name; }

protected:
    IXmlSerializable(const IXmlSerializable&) = default;
    IXmlSerializable& operator=(const IXmlSerializable&) = default;

    std::string name;
};

// The new element, the parent's last child (the parent owns it).
TiXmlElement* addElement(TiXmlNode* parent, const char* name);
TiXmlElement* addTextElement(TiXmlNode* parent, const char* name, const char* text);
TiXmlElement* addElement(TiXmlNode* parent, const char16_t* name);
TiXmlElement* addTextElement(TiXmlNode* parent, const char16_t* name, const char16_t* text);
TiXmlElement* addOwnElement(const IXmlSerializable& object, TiXmlNode* parent);

// The text of the first "name" descendant, as "//name[1]/text()" read
// relative to the node; empty when nothing matches.
std::string xpathText(const TiXmlNode* node, const char* name);

}  // namespace Epos
