/*
 * Turns a tree of values into XML by recursion: write picks the element from the value's dynamic
 * type, and the array and dictionary helpers call write again for what they hold. One writer and
 * one image namer are handed down the whole walk, so elements nest in call order and image names
 * come from a single source. The first failing step returns false up through every caller, and
 * elements already started then stay without their end.
 */
#include "services/values/array_value.h"
#include "services/values/dictionary_value.h"
#include "services/values/image_value.h"
#include "services/values/number_value.h"
#include "services/values/string_value.h"
#include "services/values/value_image_files.h"
#include "services/values/value_xml.h"

namespace kyValueXML {

namespace {

bool writeEmptyElement(kyXML::XMLWriter& writer, const kyString::IString& name)
{
    return writer.startElement(name) && writer.endElement();
}

bool writeNumber(kyXML::XMLWriter& writer, const kyNumberValue& number)
{
    switch (number.type) {
    case kyNumberValue::Boolean:
        // A boolean has no text: its description is itself the element's name.
        return writeEmptyElement(writer, number.description());
    case kyNumberValue::Double:
        return writer.writeElement(u"real", number.description());
    case kyNumberValue::Signed:
    case kyNumberValue::Unsigned:
        return writer.writeElement(u"integer", number.description());
    }
    // Reached when type holds none of the four kinds; the number then fails the whole write.
    return false;
}

bool writeArray(kyXML::XMLWriter& writer, ImageFileNamer& namer, const kyArray& array)
{
    if (!writer.startElement(u"array"))
        return false;
    for (const kyValue* item : array.items)
        if (!write(writer, namer, item))
            return false;
    return writer.endElement();
}

bool writeDictionary(kyXML::XMLWriter& writer, ImageFileNamer& namer, const kyDictionary& dictionary)
{
    if (!writer.startElement(u"dict"))
        return false;
    for (const auto& entry : dictionary) {
        const kyString::IString key(entry.first.c_str(), unsigned(entry.first.size()));
        if (!writer.writeElement(u"key", key) || !write(writer, namer, entry.second))
            return false;
    }
    return writer.endElement();
}

bool writeImage(kyXML::XMLWriter& writer, ImageFileNamer& namer, const kyImageValue& image)
{
    kyString::IString fullPath;
    // The XML gets only the short name, while fullPath tells the TIFF writer where to put the
    // pixels. The element comes first, so a failed file write returns false with the element
    // already in the XML.
    const kyString::IString name = namer.imageFileName(u"tif", &fullPath);
    if (!writer.startElement(u"image") || !writer.writeAttribute(u"path", name) || !writer.endElement())
        return false;
    const ImageFileAccess& access = imageFileAccess();
    // With no TIFF writer installed an image counts as a failure.
    return access.writeTIFF && access.writeTIFF(image.image, fullPath);
}

}  // namespace

bool write(kyXML::XMLWriter& writer, ImageFileNamer& namer, const kyValue* value)
{
    // A null item is written, not refused, so the items after it in an array keep their positions.
    if (!value)
        return writeEmptyElement(writer, u"null");
    if (auto text = dynamic_cast<const kyStringValue*>(value))
        return writer.writeElement(u"string", text->text);
    if (auto number = dynamic_cast<const kyNumberValue*>(value))
        return writeNumber(writer, *number);
    if (auto array = dynamic_cast<const kyArray*>(value))
        return writeArray(writer, namer, *array);
    if (auto dictionary = dynamic_cast<const kyDictionary*>(value))
        return writeDictionary(writer, namer, *dictionary);
    if (auto image = dynamic_cast<const kyImageValue*>(value))
        return writeImage(writer, namer, *image);
    return false;
}

}  // namespace kyValueXML
