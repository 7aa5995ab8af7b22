/*
 * Maps a file's extension to a format name through a fixed table, and a format name to the dotted
 * lower-case extension by which the manager finds readers and writers. The two are not inverses:
 * "jfif" gives "JPEG", which gives ".jpeg".
 */
#include "fileformats/manager/file_type.h"

namespace {

struct Entry {
    const char16_t* extension;
    const char* format;
};

const Entry kTypes[] = {
    {u"tif", "TIFF"}, {u"tiff", "TIFF"}, {u"jpg", "JPEG"}, {u"jpeg", "JPEG"}, {u"jfif", "JPEG"}, {u"jpe", "JPEG"},
    {u"psd", "PSD"},  {u"qmp", "QMP"},   {u"gif", "GIF"},  {u"png", "PNG"},   {u"bmp", "BMP"},   {u"iff", "IFF"},
    {u"wac", "WAC"},  {u"wpi", "WPI"},   {u"gld", "GLD"},  {u"psb", "PSB"},
};

}  // namespace

std::string imageFileType(const kyOS::Filename& path)
{
    const kyString::IString& extension = path.extension();
    if (extension.isEmpty())
        return std::string();
    for (const Entry& e : kTypes)
        if (extension.compareNoCase(kyString::IString(e.extension)) == 0)
            return e.format;
    return std::string();
}

kyString::IString formatExtension(const std::string& formatName)
{
    // An empty format name yields "." alone, so callers that mean the native format must
    // substitute its name first.
    kyString::IString extension(u".");
    extension += kyString::IString(formatName.c_str(), kyString::UTF8Encoding);
    extension.toLower();
    return extension;
}
