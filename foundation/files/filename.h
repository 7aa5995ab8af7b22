#pragma once
// kyOS::Filename: the path value type of the program. It keeps one
// normalised UTF-16 path text and splits it on demand into root, directory,
// file name, base name and extension. Apart from the three small operations
// on the current directory and on making a directory, it only handles text.
//
// The separator is '/'. A backslash in a text given to setPath is taken as a
// separator and converted. Drive ("C:") and UNC ("//server/share") forms are
// still recognised when parsing, but never produced.
#include "foundation/containers/container_array_of.h"
#include "foundation/strings/cstring.h"
#include "foundation/strings/istring.h"

#include <cstddef>

namespace kyOS {

// The separator of file names, the separator of path lists such as PATH,
// and the longest path the system accepts.
char16_t pathSeparator();
char16_t pathListSeparator();
unsigned maxPathLength();

class Filename {
public:
    // The pieces of a parsed path; owned by one name, rebuilt after a change.
    struct Parts {
        kyString::IString root;
        kyString::IString directory;
        kyString::IString fileName;
        kyString::IString baseName;
        kyString::IString extension;
    };

    Filename();
    // The copy takes the path text only; its separator is the default one.
    Filename(const Filename& other);
    Filename(const kyString::IString& path);
    Filename(const kyString::IString& path, char16_t separator);
    // Narrow paths are UTF-8, as every text at the system boundary.
    Filename(const kyString::CString& path, char separator = '/');
    Filename(const char* path, char separator = '/');
    // Directory and name joined with the default separator.
    Filename(const Filename& directory, const Filename& name);
    Filename(const kyString::IString& directory, const kyString::IString& name);
    virtual ~Filename();

    // Copies separator and text as they are (no new normalisation).
    Filename& operator=(const Filename& other);
    Filename& operator=(const kyString::IString& path);

    void setPath(const kyString::IString& path);
    void setPath(const kyString::IString& directory, const kyString::IString& name);

    const kyString::IString& path() const { return m_path; }
    char16_t separator() const { return m_separator; }
    bool isEmpty() const { return m_path.isEmpty(); }

    // Each reference stays valid until the path changes.
    const kyString::IString& root() const { return parts().root; }
    const kyString::IString& directory() const { return parts().directory; }
    const kyString::IString& fileName() const { return parts().fileName; }
    const kyString::IString& baseName() const { return parts().baseName; }
    const kyString::IString& extension() const { return parts().extension; }
    // Root, directory, file name, base name and extension, in that order.
    kyContainer::ArrayOf<kyString::IString> components() const;

    // Rooted at the separator, or a drive with its root ("C:/").
    bool isAbsolute() const;

    bool setAsCurrentDirectory() const;
    // False (and the name unchanged) when the current directory is unknown.
    bool setToCurrentDirectory();
    // One level, no parents.
    bool makeDirectory() const;

    // The normalisation that setPath applies, for a separator.
    static kyString::IString normalize(const kyString::IString& text, char16_t separator);

private:
    const Parts& parts() const;
    void dropParts();

    char16_t m_separator;
    kyString::IString m_path;
    mutable Parts* m_parts;
};

kyString::IString joinPath(const kyString::IString& directory, const kyString::IString& name);
kyString::IString joinPath(const kyString::IString& a, const kyString::IString& b, const kyString::IString& c);
kyString::IString joinPath(const kyString::IString& a, const kyString::IString& b, const kyString::IString& c,
                           const kyString::IString& d);

// The reserved device names CON, PRN, AUX, NUL, COM1..COM9 and LPT1..LPT9,
// in any letter case and with any extension.
bool isDeviceName(const Filename& name);

// Narrow helpers for code that works with char buffers (UTF-8). Each copies
// its piece with a terminator into out, which holds outSize bytes; when the
// piece does not fit, out becomes empty (if it has room at all) and the
// result is false.
bool rootOfPath(const char* path, char* out, std::size_t outSize);
bool directoryOfPath(const char* path, char* out, std::size_t outSize);
bool fileNameOfPath(const char* path, char* out, std::size_t outSize);
bool baseNameOfPath(const char* path, char* out, std::size_t outSize);
bool extensionOfPath(const char* path, char* out, std::size_t outSize);
bool joinPathInto(const char* directory, const char* name, char* out, std::size_t outSize);
bool makeDirectoryAt(const char* path);

}  // namespace kyOS
