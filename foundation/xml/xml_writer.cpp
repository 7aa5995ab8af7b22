#include "foundation/xml/xml_writer.h"

#include "foundation/files/scratch_file.h"
#include "foundation/strings/char_class.h"
#include "foundation/strings/text_conversion.h"

#include <libxml/tree.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace kyXML {

using kyString::IString;

namespace {

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The reference written for a unit a reader would take as markup or
// normalise away; null for every other unit.
const char* referenceFor(char16_t unit)
{
    switch (unit) {
    case u'&':
        return "&#38;";
    case u'"':
        return "&#34;";
    case u'<':
        return "&#60;";
    case u'>':
        return "&#62;";
    case u'\t':
        return "&#9;";
    case u'\n':
        return "&#10;";
    case u'\r':
        return "&#13;";
    default:
        return nullptr;
    }
}

// Units above 0x7F that XML carries as they are: all but the two
// noncharacters and the surrogates (a pair is kept by the caller).
bool isWrittenAsItIs(char16_t unit) { return unit != 0xFFFE && unit != 0xFFFF && (unit < 0xD800 || unit > 0xDFFF); }

// Longest reference written for one unit, in bytes.
constexpr size_t LongestReference = 5;

// Which ASCII units are written as they are: one look-up each in the loop
// that copies them.
struct PlainAscii {
    constexpr PlainAscii() : plain()
    {
        for (int unit = 0x20; unit < 0x80; ++unit)
            plain[unit] = unit != '&' && unit != '"' && unit != '<' && unit != '>';
    }
    bool plain[0x80];
};
constexpr PlainAscii plainAscii;

// escape's rule, its UTF-8 written from out on, which has room for
// LongestReference bytes a unit (every unit a reference, or three bytes);
// returns where it ends. ASCII units are copied or replaced byte by byte;
// each run of other units written as they are is converted whole.
char* writeEscaped(const char16_t* units, size_t count, char* next)
{
    size_t i = 0;
    while (i < count) {
        while (i < count && units[i] < 0x80 && plainAscii.plain[units[i]])
            *next++ = static_cast<char>(units[i++]);
        if (i == count)
            break;
        const char16_t unit = units[i];
        if (unit < 0x80) {
            if (const char* reference = referenceFor(unit)) {
                const size_t length = std::strlen(reference);
                std::memcpy(next, reference, length);
                next += length;
            }
            ++i;
            continue;
        }
        const size_t runStart = i;
        while (i < count && units[i] >= 0x80) {
            if (isWrittenAsItIs(units[i]))
                ++i;
            else if (isHighSurrogate(units[i]) && i + 1 < count && isLowSurrogate(units[i + 1]))
                i += 2;
            else
                break;
        }
        next += kyString::writeWideAsUTF8(units + runStart, i - runStart, next);
        // A unit XML cannot carry ends the run and is dropped.
        if (i == runStart)
            ++i;
    }
    return next;
}

// The escaped text's UTF-8 appended to out.
void appendEscapedText(const std::u16string& in, std::string& out)
{
    const size_t at = out.size();
    out.resize(at + LongestReference * in.size());
    char* const begin = &out[at];
    out.resize(at + static_cast<size_t>(writeEscaped(in.data(), in.size(), begin) - begin));
}

// The most bytes ' name="escaped value"' can take.
size_t attributeRoom(const std::string& name, const std::u16string& value)
{
    return name.size() + 4 + LongestReference * value.size();
}

// ' name="escaped value"' written from next on, which has attributeRoom
// bytes of room; returns where it ends.
char* writeAttributeAt(const std::string& name, const std::u16string& value, char* next)
{
    *next++ = ' ';
    std::memcpy(next, name.data(), name.size());
    next += name.size();
    *next++ = '=';
    *next++ = '"';
    next = writeEscaped(value.data(), value.size(), next);
    *next++ = '"';
    return next;
}

// The attribute appended to line in one piece. A short one is written on
// the stack first, which spares the line a fill of all the room it might
// take.
void appendAttribute(const std::string& name, const std::u16string& value, std::string& line)
{
    constexpr size_t ShortAttribute = 512;
    const size_t room = attributeRoom(name, value);
    if (room <= ShortAttribute) {
        char bytes[ShortAttribute];
        line.append(bytes, static_cast<size_t>(writeAttributeAt(name, value, bytes) - bytes));
        return;
    }
    const size_t at = line.size();
    line.resize(at + room);
    char* const begin = &line[at];
    line.resize(at + static_cast<size_t>(writeAttributeAt(name, value, begin) - begin));
}

}  // namespace

IString escape(const IString& text)
{
    std::string bytes;
    bytes.reserve(text.length());
    appendEscapedText(text.text(), bytes);
    // Whole UTF-8 widens exactly; a leading U+FEFF is text here, kept.
    std::u16string units(bytes.size() + 1, u'\0');
    units.resize(kyString::utf8ToWide(bytes.data(), static_cast<int>(bytes.size()), &units[0],
                                      static_cast<unsigned>(units.size()), true, nullptr));
    return IString(units.data(), static_cast<unsigned>(units.size()));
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

bool XMLWriter::putBytes(const char* bytes, size_t count)
{
    if (std::fwrite(bytes, 1, count, file) != count || std::ferror(file)) {
        writeFailed = true;
        return false;
    }
    return true;
}

bool XMLWriter::putLine() { return putBytes(m_line.data(), m_line.size()); }

bool XMLWriter::appendEscapedUTF8(const IString& text, std::string& line)
{
    const size_t before = line.size();
    appendEscapedText(text.text(), line);
    return line.size() != before;
}

bool XMLWriter::open(const IString& path)
{
    if (file || path.isEmpty())
        return false;
    std::string target = path.asUTF8();
    // An absolute path to what is not a link names the file to replace as
    // it is, and lstat has told its permissions; any other path is resolved.
    struct stat status;
    const bool plainFile = target[0] == '/' && ::lstat(target.c_str(), &status) == 0 && !S_ISLNK(status.st_mode);
    if (plainFile || ::access(target.c_str(), F_OK) == 0) {
        // An existing file must be writable, and a link keeps pointing to
        // the file it names: the new file replaces that file.
        if (::access(target.c_str(), W_OK) != 0)
            return false;
        if (!plainFile) {
            if (char* real = ::realpath(target.c_str(), nullptr)) {
                target = real;
                std::free(real);
            }
        }
    }
    // A replaced file keeps its permissions.
    const mode_t mode = plainFile || ::stat(target.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0644;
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
    // A settings file reaches the disk in one write or a few, where stdio's
    // own buffer would take one for every 4 KiB.
    if (!m_fileBuffer)
        m_fileBuffer.reset(new char[FileBufferSize]);
    // Refused, the buffer is not the stream's: stdio keeps its own.
    if (std::setvbuf(stream, m_fileBuffer.get(), _IOFBF, FileBufferSize) != 0)
        m_fileBuffer.reset();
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
    static constexpr char Declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    if (!putBytes(Declaration, sizeof Declaration - 1))
        return false;
    declarationWritten = true;
    return true;
}

const std::string* XMLWriter::checkedName(std::u16string_view units)
{
    // A file repeats its names in one order (an element's, then its
    // attributes'), so the name after the last one found is tried first.
    if (nextCheckedName < checkedNames.size() && checkedNames[nextCheckedName].units == units)
        return &checkedNames[nextCheckedName++].utf8;
    for (size_t i = 0; i < checkedNames.size(); ++i)
        if (checkedNames[i].units == units) {
            nextCheckedName = i + 1;
            return &checkedNames[i].utf8;
        }
    const IString name(units.data(), static_cast<unsigned>(units.size()));
    if (!isWritableName(name))
        return nullptr;
    // A file uses a handful of names; a writer that meets more keeps the
    // latest.
    if (checkedNames.size() >= CheckedNameCapacity)
        checkedNames.erase(checkedNames.begin());
    checkedNames.push_back(CheckedName{std::u16string(units), name.asUTF8()});
    nextCheckedName = checkedNames.size();
    return &checkedNames.back().utf8;
}

const std::string* XMLWriter::startableName(std::u16string_view name)
{
    // A second root element would make the document unreadable.
    if (!file || !declarationWritten || (depth() == 0 && rootWritten))
        return nullptr;
    return checkedName(name);
}

void XMLWriter::pushElement(const std::string& name)
{
    openElements.push_back(name);
    tagAttributeCount = 0;
}

bool XMLWriter::startElement(const IString& name) { return startElementNamed(name.text()); }

bool XMLWriter::startElement(const char16_t* name)
{
    return startElementNamed(name ? std::u16string_view(name) : std::u16string_view());
}

bool XMLWriter::startElementNamed(std::u16string_view name)
{
    const std::string* utf8Name = startableName(name);
    if (!utf8Name)
        return false;
    if (startTagOpen) {
        startTagOpen = false;
        m_line += ">\n";
        if (!putLine())
            return false;
    }
    m_line.assign(static_cast<size_t>(2 * depth()), ' ');
    m_line += '<';
    m_line += *utf8Name;
    pushElement(*utf8Name);
    startTagOpen = true;
    return true;
}

bool XMLWriter::writeAttribute(const IString& name, const IString& value)
{
    return writeAttributeNamed(name.text(), value);
}

bool XMLWriter::writeAttribute(const char16_t* name, const IString& value)
{
    return writeAttributeNamed(name ? std::u16string_view(name) : std::u16string_view(), value);
}

bool XMLWriter::writeAttributeNamed(std::u16string_view name, const IString& value)
{
    if (!file || !startTagOpen)
        return false;
    const std::string* utf8Name = checkedName(name);
    if (!utf8Name)
        return false;
    for (size_t i = 0; i < tagAttributeCount; ++i)
        if (tagAttributes[i] == *utf8Name)
            return false;
    if (tagAttributeCount < tagAttributes.size())
        tagAttributes[tagAttributeCount].assign(*utf8Name);
    else
        tagAttributes.push_back(*utf8Name);
    ++tagAttributeCount;
    appendAttribute(*utf8Name, value.text(), m_line);
    return true;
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
    m_textLine.assign(static_cast<size_t>(2 * depth()), ' ');
    if (!appendEscapedUTF8(trimmed, m_textLine))
        return true;
    m_textLine += '\n';
    if (!startTagOpen)
        return putBytes(m_textLine.data(), m_textLine.size());
    startTagOpen = false;
    m_line += ">\n";
    m_line += m_textLine;
    return putLine();
}

bool XMLWriter::endElement()
{
    if (!file || depth() == 0)
        return false;
    const std::string name = std::move(openElements.back());
    openElements.pop_back();
    if (depth() == 0)
        rootWritten = true;
    if (startTagOpen) {
        startTagOpen = false;
        m_line += "/>\n";
        return putLine();
    }
    m_line.assign(static_cast<size_t>(2 * depth()), ' ');
    m_line += "</";
    m_line += name;
    m_line += ">\n";
    return putLine();
}

bool XMLWriter::writeElement(const IString& name, const IString& text)
{
    if (!startElement(name))
        return false;
    startTagOpen = false;
    // The name as startElement checked it.
    m_element.swap(openElements.back());
    openElements.pop_back();
    if (depth() == 0)
        rootWritten = true;
    // The start tag is still in the line.
    m_line += '>';
    appendEscapedUTF8(text, m_line);
    m_line += "</";
    m_line += m_element;
    m_line += ">\n";
    return putLine();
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
