/*
 * Checks a name's extension against a semicolon-separated list and, where a new one is due,
 * appends the list's first four characters, dot included.
 */
#include "gallery/file_browser/gallery_name_rules.h"

#include "foundation/files/filename.h"

namespace ZnGalleryNames {

namespace {

// Brings "*.jpg", ".jpg" and "jpg" to the same text, so list entries and a name's extension
// compare alike.
kyString::IString withoutDot(const kyString::IString& text)
{
    kyString::IString bare = text;
    bare.stripLeading(u'*');
    bare.stripLeading(u'.');
    return bare;
}

// Compares whole entries, so "if" does not match "tif". With ".jpg;.jpeg" the first pass covers 0
// to 4 and the second 5 to 10; start then becomes 11, past the length, and the loop ends. An empty
// list gives one empty entry, which is skipped.
bool listHolds(const kyString::IString& extensionList, const kyString::IString& extension)
{
    unsigned start = 0;
    while (start <= extensionList.length()) {
        unsigned end = extensionList.find(u';', start);
        if (end == kyString::IString::npos)
            end = extensionList.length();
        const kyString::IString entry = withoutDot(extensionList.substring(start, end - start));
        if (!entry.isEmpty() && entry.compareNoCase(extension) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

kyString::IString listExtension(const kyString::IString& extensionList) { return extensionList.substring(0, 4); }

}  // namespace

bool completeName(const kyString::IString& extensionList, kyString::IString& name)
{
    const kyString::IString extension = withoutDot(kyOS::Filename(name).extension());
    if (extension.isEmpty() || !listHolds(extensionList, extension))
        name.append(listExtension(extensionList));
    return true;
}

bool changeNameFormat(const kyString::IString& extensionList, kyString::IString& name)
{
    if (name.isEmpty())
        return false;
    name = kyOS::Filename(name).baseName();
    name.append(listExtension(extensionList));
    return true;
}

}  // namespace ZnGalleryNames
