#include "foundation/xml/xml_writer.h"

#include "foundation/files/scratch_file.h"
#include "foundation/strings/char_class.h"

#include <libxml/tree.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdarg>
#include <cstdlib>

namespace kyXML {

using kyString::IString;

namespace {

bool isCarriedByXML(char16_t unit)
{
    if (unit < 0x20)
        return unit == u'\t' || unit == u'\n' || unit == u'\r';
    return unit != 0xFFFE && unit != 0xFFFF;
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

IString escape(const IString& text)
{
    const std::u16string& in = text.text();
    std::u16string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        char16_t unit = in[i];
        switch (unit) {
        case u'&':
            out += u"&#38;";
            continue;
        case u'"':
            out += u"&#34;";
            continue;
        case u'<':
            out += u"&#60;";
            continue;
        case u'>':
            out += u"&#62;";
            continue;
        case u'\t':
            out += u"&#9;";
            continue;
        case u'\n':
            out += u"&#10;";
            continue;
        case u'\r':
            out += u"&#13;";
            continue;
        default:
            break;
        }
        if (isHighSurrogate(unit)) {
            if (i + 1 < in.size() && isLowSurrogate(in[i + 1])) {
                out += unit;
                out += in[++i];
            }
            continue;
        }
        if (isLowSurrogate(unit) || !isCarriedByXML(unit))
            continue;
        out += unit;
    }
    return IString(out.c_str(), static_cast<unsigned>(out.size()));
}

bool isWritableName(const IString& name)
{
    bool exact = true;
    const char* utf8 = name.asUTF8(&exact);
    // Without colons, so the file is also sound for readers that process
    // namespaces.
    return exact && !name.isEmpty() && xmlValidateNCName(BAD_CAST utf8, 0) == 0;
}

XMLWriter::XMLWriter() = default;

XMLWriter::~XMLWriter()
{
    detach();
    close();
}

bool XMLWriter::put(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int written = std::vfprintf(file, format, args);
    va_end(args);
    if (written < 0 || std::ferror(file)) {
        writeFailed = true;
        return false;
    }
    return true;
}

bool XMLWriter::open(const IString& path)
{
    if (file || path.isEmpty())
        return false;
    std::string target = path.asUTF8();
    if (::access(target.c_str(), F_OK) == 0) {
        // An existing file must be writable, and a link keeps pointing to
        // the file it names: the new file replaces that file.
        if (::access(target.c_str(), W_OK) != 0)
            return false;
        if (char* real = ::realpath(target.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    // A replaced file keeps its permissions.
    struct stat status;
    mode_t mode = ::stat(target.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0644;
    std::string temporary;
    kyOS::FileDescriptor fd = kyOS::openScratchBeside(target, mode, temporary);
    if (!fd.isOpen())
        return false;
    FILE* stream = ::fdopen(fd.get(), "w");
    if (!stream) {
        fd.close();
        ::unlink(temporary.c_str());
        return false;
    }
    fd.release();  // the stream owns it now
    file = stream;
    attached = false;
    writeFailed = false;
    targetPath = target;
    temporaryPath = temporary;
    return true;
}

bool XMLWriter::attach(FILE* stream)
{
    if (!stream)
        return false;
    if (file)
        return file == stream && attached;
    file = stream;
    attached = true;
    writeFailed = false;
    return true;
}

bool XMLWriter::writeDeclaration()
{
    if (!file || declarationWritten)
        return false;
    if (!put("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"))
        return false;
    declarationWritten = true;
    return true;
}

bool XMLWriter::canStartElement(const IString& name) const
{
    // A second root element would make the document unreadable.
    return file && declarationWritten && !(depth() == 0 && rootWritten) && isWritableName(name);
}

void XMLWriter::pushElement(const IString& name)
{
    openElements.pushBack(kyString::CString(name.asUTF8()));
    tagAttributes.clear();
}

bool XMLWriter::startElement(const IString& name)
{
    if (!canStartElement(name))
        return false;
    if (startTagOpen) {
        startTagOpen = false;
        if (!put(">\n"))
            return false;
    }
    bool ok = put("%*s<%s", 2 * depth(), "", name.asUTF8());
    pushElement(name);
    startTagOpen = true;
    return ok;
}

bool XMLWriter::writeAttribute(const IString& name, const IString& value)
{
    if (!file || !startTagOpen || !isWritableName(name))
        return false;
    if (!tagAttributes.insert(name.asUTF8()).second)
        return false;
    return put(" %s=\"%s\"", name.asUTF8(), escape(value).asUTF8());
}

bool XMLWriter::writeText(const IString& text)
{
    if (!file || depth() == 0)
        return false;
    // Assigned, not copy-constructed: a copy would end at an embedded NUL.
    IString trimmed;
    trimmed = text;
    trimmed.stripLeadingSpace();
    trimmed.stripTrailingSpace();
    IString escaped = escape(trimmed);
    if (escaped.isEmpty())
        return true;
    if (startTagOpen) {
        startTagOpen = false;
        if (!put(">\n"))
            return false;
    }
    return put("%*s%s\n", 2 * depth(), "", escaped.asUTF8());
}

bool XMLWriter::endElement()
{
    if (!file || depth() == 0)
        return false;
    kyString::CString name = openElements.back();
    openElements.popBack();
    if (depth() == 0)
        rootWritten = true;
    if (startTagOpen) {
        startTagOpen = false;
        return put("/>\n");
    }
    return put("%*s</%s>\n", 2 * depth(), "", name.asChar());
}

bool XMLWriter::writeElement(const IString& name, const IString& text)
{
    if (!startElement(name))
        return false;
    startTagOpen = false;
    openElements.popBack();
    if (depth() == 0)
        rootWritten = true;
    return put(">%s</%s>\n", escape(text).asUTF8(), name.asUTF8());
}

bool XMLWriter::endAllElements()
{
    if (!file)
        return false;
    bool ok = true;
    while (ok && depth() > 0)
        ok = endElement();
    openElements.clear();
    startTagOpen = false;
    declarationWritten = false;
    rootWritten = false;
    return ok;
}

bool XMLWriter::finishOwnedFile()
{
    bool ok = std::fflush(file) == 0 && !std::ferror(file) && !writeFailed;
    ok = ::fsync(::fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    file = nullptr;
    if (ok)
        ok = std::rename(temporaryPath.c_str(), targetPath.c_str()) == 0;
    if (!ok)
        ::unlink(temporaryPath.c_str());
    temporaryPath.clear();
    targetPath.clear();
    return ok;
}

bool XMLWriter::close()
{
    if (!file || attached)
        return false;
    endAllElements();
    return finishOwnedFile();
}

bool XMLWriter::detach()
{
    if (!file || !attached)
        return false;
    endAllElements();
    bool ok = std::fflush(file) == 0;
    file = nullptr;
    attached = false;
    return ok;
}

}  // namespace kyXML
