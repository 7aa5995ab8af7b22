#include "foundation/xml/xml_value_text.h"
#include "paintcore/memory/image/il_image.h"
#include "services/values/array_value.h"
#include "services/values/dictionary_value.h"
#include "services/values/image_value.h"
#include "services/values/number_value.h"
#include "services/values/string_value.h"
#include "services/values/value_image_files.h"
#include "services/values/value_xml.h"

namespace kyValueXML {

namespace {

using kyXML::equalsNoCase;
using kyXML::IString;

bool isSimpleName(const IString& name)
{
    for (const char16_t* simple : {u"string", u"integer", u"real", u"true", u"false", u"image", u"null"})
        if (equalsNoCase(name, simple))
            return true;
    return false;
}

IString trimmed(const IString& text)
{
    IString copy = text;
    copy.stripLeadingSpace();
    copy.stripTrailingSpace();
    return copy;
}

kyValue* integerFromText(const IString& text)
{
    // Without a minus sign the number is unsigned, so large counts survive.
    if (text.find(u'-') == IString::npos)
        return new kyNumberValue(kyXML::parseULong(text, 0));
    return new kyNumberValue(kyXML::parseLong(text, 0));
}

}  // namespace

ContentHandler::ContentHandler(ImageFileNamer* namer) : namer(namer) {}

ContentHandler::~ContentHandler()
{
    if (root)
        root->release();
}

bool ContentHandler::fail(const char16_t* message)
{
    errorText = message;
    return false;
}

void ContentHandler::setRoot(kyValue* value)
{
    if (value)
        value->retain();
    root = value;
}

void ContentHandler::storeInRoot(kyValue* value)
{
    if (state == InDictionaryValue) {
        static_cast<kyDictionary*>(root)->setValue(key, value);
        key.erase(0);  // emptied in place: its storage serves the next key
        state = InRootDictionary;
    } else {
        static_cast<kyArray*>(root)->append(value);
        state = InRootArray;
    }
}

bool ContentHandler::startContainer(bool isArray, const IString& uri, const IString& localName, const IString& qName,
                                    const kyXML::SAXAttributes& attributes)
{
    switch (state) {
    case Empty:
        if (isArray) {
            setRoot(new kyArray);
            state = InRootArray;
        } else {
            setRoot(new kyDictionary);
            state = InRootDictionary;
        }
        return true;
    case AfterKey:
    case InRootArray: {
        state = state == AfterKey ? InDictionaryValue : InArrayItem;
        nested.reset(new ContentHandler(namer));
        if (delegateElement(nested.get(), uri, localName, qName, attributes))
            return true;
        nested.reset();
        return false;
    }
    default:
        return fail(isArray ? u"can't declare array here" : u"can't have nested simple values");
    }
}

bool ContentHandler::onStartElement(const IString& uri, const IString& localName, const IString& qName,
                                    const kyXML::SAXAttributes& attributes)
{
    text.erase(0);  // emptied in place: its storage serves the next text
    if (state == InRootDictionary) {
        if (!equalsNoCase(localName, u"key"))
            return fail(u"next element must be a key");
        state = InKey;
        return true;
    }
    if (state == InKey)
        return fail(u"can't have nested element in key element");
    if (state == InRootSimpleValue)
        return fail(u"can't have nested element within simple value");
    if (state == Complete)
        return fail(u"can only handle a single root value");

    if (isSimpleName(localName)) {
        if (state == InDictionaryValue || state == InArrayItem)
            return fail(u"can't have nested simple values");
        if (equalsNoCase(localName, u"image")) {
            imagePath = attributes.getValue(IString(), u"path");
            if (imagePath.length() == 0)
                return fail(u"missing path attribute");
        }
        state = state == Empty ? InRootSimpleValue : state == AfterKey ? InDictionaryValue : InArrayItem;
        return true;
    }
    if (equalsNoCase(localName, u"array"))
        return startContainer(true, uri, localName, qName, attributes);
    if (equalsNoCase(localName, u"dict"))
        return startContainer(false, uri, localName, qName, attributes);
    return fail(u"unrecognized tag");
}

bool ContentHandler::makeSimpleValue(const IString& name, kyValue** made)
{
    *made = nullptr;
    if (equalsNoCase(name, u"string"))
        *made = new kyStringValue(trimmed(text));
    else if (equalsNoCase(name, u"integer"))
        *made = integerFromText(text);
    else if (equalsNoCase(name, u"real"))
        *made = new kyNumberValue(kyXML::parseDouble(text, 0.0));
    else if (equalsNoCase(name, u"true"))
        *made = new kyNumberValue(true);
    else if (equalsNoCase(name, u"false"))
        *made = new kyNumberValue(false);
    else if (equalsNoCase(name, u"image")) {
        const ImageFileAccess& access = imageFileAccess();
        ilImage* image = access.read ? access.read(namer->resolve(imagePath)) : nullptr;
        if (!image)
            return fail(u"can't open image file");
        *made = new kyImageValue(image);
        image->unref();
    }
    return true;
}

bool ContentHandler::onEndElement(const IString&, const IString& localName, const IString&)
{
    kyValue* value = nullptr;
    if (state == InDictionaryValue || state == InArrayItem || state == InRootSimpleValue) {
        if (!makeSimpleValue(localName, &value))
            return false;
    }
    switch (state) {
    case InRootDictionary:
    case InRootArray:
        state = Complete;
        return true;
    case InKey:
        key = trimmed(text);
        state = AfterKey;
        return true;
    case AfterKey:
        return fail(u"unexpected end of dictionary");
    case InDictionaryValue:
    case InArrayItem:
        storeInRoot(value);
        return true;
    case InRootSimpleValue:
        setRoot(value);
        state = Complete;
        return true;
    default:
        return false;
    }
}

bool ContentHandler::onCharacters(const IString& characters)
{
    text.append(characters);
    return true;
}

bool ContentHandler::childFinished(kyXML::SAXContentHandler*)
{
    // The container takes its own reference before the child lets go.
    storeInRoot(nested->rootValue());
    nested.reset();
    return true;
}

}  // namespace kyValueXML
