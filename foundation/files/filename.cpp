#include "foundation/files/filename.h"

#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <cstring>
#include <string>

namespace kyOS {

using kyString::CString;
using kyString::IString;
using Text = std::u16string;

namespace {

constexpr Text::size_type npos = Text::npos;

// Doubled separators and parent segments are searched with the slash
// patterns unless the name uses the backslash.
Text doubledSeparator(char16_t s) { return s == u'\\' ? Text(u"\\\\") : Text(u"//"); }
Text parentSegment(char16_t s) { return s == u'\\' ? Text(u"\\..\\") : Text(u"/../"); }

void convertOtherSeparator(Text& t, char16_t s)
{
    for (char16_t& c : t) {
        if (s == u'/' && c == u'\\')
            c = u'/';
        else if (s != u'/' && c == u'/')
            c = s;
    }
}

// A leading pair survives (the start of a UNC name); longer runs shrink to
// one separator.
void collapseSeparators(Text& t, char16_t s)
{
    const Text pattern = doubledSeparator(s);
    Text::size_type pos = t.size() > 1 ? 1 : 0;
    while ((pos = t.find(pattern, pos)) != npos)
        t.erase(pos, 1);
}

bool isDriveRoot(const Text& t, char16_t s) { return t.size() == 3 && t[1] == u':' && t[2] == s; }

void stripTrailingSeparators(Text& t, char16_t s)
{
    if (isDriveRoot(t, s))
        return;
    // "//server/" keeps the separator that ends its server root.
    if (t.size() >= 3 && t[0] == s && t[1] == s && t.rfind(s) == t.find(s, 2))
        return;
    while (t.size() > 1 && t.back() == s)
        t.pop_back();
}

// "//server/share" with nothing after the share.
bool isUncShareRoot(const Text& t, char16_t s)
{
    if (t.size() < 3 || t[0] != s || t[1] != s)
        return false;
    Text::size_type h = t.find(s, 2);
    return h != npos && h + 1 < t.size() && t.find(s, h + 1) == npos;
}

void resolveParentSegments(Text& t, char16_t s)
{
    const Text pattern = parentSegment(s);
    for (;;) {
        Text::size_type p = t.find(pattern);
        if (p == npos)
            return;
        const Text prefix = t.substr(0, p);
        const Text suffix = t.substr(p + pattern.size());
        // The parent of a root is the root itself: an absolute name never
        // turns into a relative one, nor climbs out of its drive or share.
        if (prefix.empty()) {
            t = Text(1, s) + suffix;
        } else if ((prefix.size() == 2 && prefix[1] == u':') || isUncShareRoot(prefix, s)) {
            t = prefix + s + suffix;
        } else if (prefix.find(s) != npos) {
            t = prefix.substr(0, prefix.rfind(s) + 1) + suffix;
        } else if (prefix == u"..") {
            return;  // a leading ".." stops the resolution
        } else if (prefix == u".") {
            t = Text(u"..") + s + suffix;
        } else {
            t = suffix;
        }
    }
}

IString fromUtf8(const char* text) { return IString(text, kyString::UTF8Encoding); }

bool copyOut(const IString& piece, char* out, std::size_t outSize)
{
    const char* bytes = piece.asUTF8();
    std::size_t n = std::strlen(bytes);
    if (!out || n + 1 > outSize) {
        if (out && outSize > 0)
            out[0] = '\0';
        return false;
    }
    std::memcpy(out, bytes, n + 1);
    return true;
}

}  // namespace

char16_t pathSeparator() { return u'/'; }
char16_t pathListSeparator() { return u':'; }
unsigned maxPathLength() { return PATH_MAX; }

Filename::Filename() : m_separator(pathSeparator()), m_parts(nullptr) {}

Filename::Filename(const Filename& other) : m_separator(pathSeparator()), m_path(), m_parts(nullptr)
{
    m_path = other.m_path;
}

Filename::Filename(const IString& path) : m_separator(pathSeparator()), m_parts(nullptr) { setPath(path); }

Filename::Filename(const IString& path, char16_t separator) : m_separator(separator), m_parts(nullptr)
{
    setPath(path);
}

Filename::Filename(const CString& path, char separator)
    : m_separator(static_cast<unsigned char>(separator)), m_parts(nullptr)
{
    setPath(fromUtf8(path.asChar()));
}

Filename::Filename(const char* path, char separator)
    : m_separator(static_cast<unsigned char>(separator)), m_parts(nullptr)
{
    setPath(fromUtf8(path));
}

Filename::Filename(const Filename& directory, const Filename& name) : m_separator(pathSeparator()), m_parts(nullptr)
{
    setPath(directory.m_path, name.m_path);
}

Filename::Filename(const IString& directory, const IString& name) : m_separator(pathSeparator()), m_parts(nullptr)
{
    setPath(directory, name);
}

Filename::~Filename() { dropParts(); }

Filename& Filename::operator=(const Filename& other)
{
    if (this != &other) {
        dropParts();
        m_separator = other.m_separator;
        m_path = other.m_path;
    }
    return *this;
}

Filename& Filename::operator=(const IString& path)
{
    setPath(path);
    return *this;
}

IString Filename::normalize(const IString& text, char16_t separator)
{
    Text t = text.text();
    convertOtherSeparator(t, separator);
    collapseSeparators(t, separator);
    stripTrailingSeparators(t, separator);
    resolveParentSegments(t, separator);
    return IString(t.c_str(), static_cast<unsigned>(t.size()));
}

void Filename::setPath(const IString& path)
{
    dropParts();
    m_path = normalize(path, m_separator);
}

// The pieces are joined as they are: a backslash inside either of them is
// kept, since joining only adds the separator between them.
void Filename::setPath(const IString& directory, const IString& name)
{
    dropParts();
    const char16_t s = pathSeparator();
    const Text& d = directory.text();
    const Text& n = name.text();
    if (d.empty() && n.empty()) {
        m_path = IString();
        return;
    }
    Text t;
    if (n.empty())
        t = d;
    else if (d.empty() || (d.size() == 2 && d[1] == u':'))
        t = d + n;
    else
        t = d + s + n;
    collapseSeparators(t, s);
    stripTrailingSeparators(t, s);
    resolveParentSegments(t, s);
    m_path = IString(t.c_str(), static_cast<unsigned>(t.size()));
}

void Filename::dropParts()
{
    delete m_parts;
    m_parts = nullptr;
}

const Filename::Parts& Filename::parts() const
{
    if (m_parts)
        return *m_parts;
    auto* p = new Parts;
    m_parts = p;
    const Text& t = m_path.text();
    const char16_t s = m_separator;
    if (t.empty())
        return *p;

    Text root, rest;
    bool uncWithRest = false;
    if (t.size() < 2) {
        rest = t;
    } else if (t[1] == u':') {
        root = t.substr(0, 2);
        rest = t.substr(2);
    } else if (t[0] == s && t[1] == s) {
        Text::size_type h = t.find(s, 2);
        Text::size_type l = (h != npos && h + 1 < t.size()) ? t.find(s, h + 1) : npos;
        if (l != npos) {
            root = t.substr(0, l);
            rest = t.substr(l + 1);
            uncWithRest = !rest.empty();
        } else {
            root = t;
        }
    } else {
        rest = t;
    }

    Text directory, fileName;
    if (rest.size() == 1 && rest[0] == s) {
        directory = rest;
    } else {
        Text::size_type l = rest.rfind(s);
        if (l == 0) {
            directory = Text(1, s);
            fileName = rest.substr(1);
        } else if (l == npos) {
            fileName = rest;
        } else {
            directory = rest.substr(0, l);
            fileName = rest.substr(l + 1);
        }
    }
    directory = (uncWithRest && !directory.empty()) ? root + s + directory : root + directory;

    Text baseName, extension;
    if (!fileName.empty() && fileName != u".") {
        Text::size_type d = fileName.rfind(u'.');
        if (d == npos) {
            baseName = fileName;
        } else {
            baseName = fileName.substr(0, d);
            extension = fileName.substr(d + 1);
        }
    }
    auto toI = [](const Text& x) { return IString(x.c_str(), static_cast<unsigned>(x.size())); };
    p->root = toI(root);
    p->directory = toI(directory);
    p->fileName = toI(fileName);
    p->baseName = toI(baseName);
    p->extension = toI(extension);
    return *p;
}

kyContainer::ArrayOf<IString> Filename::components() const
{
    const Parts& p = parts();
    return {p.root, p.directory, p.fileName, p.baseName, p.extension};
}

bool Filename::isAbsolute() const
{
    const Text& t = m_path.text();
    if (!t.empty() && t[0] == m_separator)
        return true;
    return t.size() >= 3 && t[1] == u':' && t[2] == m_separator;
}

bool Filename::setAsCurrentDirectory() const { return ::chdir(m_path.asUTF8()) == 0; }

bool Filename::setToCurrentDirectory()
{
    char* cwd = ::getcwd(nullptr, 0);
    if (!cwd)
        return false;
    *this = Filename(fromUtf8(cwd));
    std::free(cwd);
    return true;
}

bool Filename::makeDirectory() const { return ::mkdir(m_path.asUTF8(), 0777) == 0; }

IString joinPath(const IString& directory, const IString& name) { return Filename(directory, name).path(); }

IString joinPath(const IString& a, const IString& b, const IString& c) { return joinPath(joinPath(a, b), c); }

IString joinPath(const IString& a, const IString& b, const IString& c, const IString& d)
{
    return joinPath(joinPath(a, b), joinPath(c, d));
}

bool isDeviceName(const Filename& name)
{
    IString base = name.baseName();
    base.toUpper();
    const Text& b = base.text();
    if (b == u"CON" || b == u"PRN" || b == u"AUX" || b == u"NUL")
        return true;
    return b.size() == 4 && (b.compare(0, 3, u"COM") == 0 || b.compare(0, 3, u"LPT") == 0) && b[3] >= u'1' &&
           b[3] <= u'9';
}

bool rootOfPath(const char* path, char* out, std::size_t outSize)
{
    return copyOut(Filename(path).root(), out, outSize);
}

bool directoryOfPath(const char* path, char* out, std::size_t outSize)
{
    return copyOut(Filename(path).directory(), out, outSize);
}

bool fileNameOfPath(const char* path, char* out, std::size_t outSize)
{
    return copyOut(Filename(path).fileName(), out, outSize);
}

bool baseNameOfPath(const char* path, char* out, std::size_t outSize)
{
    return copyOut(Filename(path).baseName(), out, outSize);
}

bool extensionOfPath(const char* path, char* out, std::size_t outSize)
{
    return copyOut(Filename(path).extension(), out, outSize);
}

bool joinPathInto(const char* directory, const char* name, char* out, std::size_t outSize)
{
    return copyOut(joinPath(fromUtf8(directory), fromUtf8(name)), out, outSize);
}

bool makeDirectoryAt(const char* path) { return Filename(path).makeDirectory(); }

}  // namespace kyOS
