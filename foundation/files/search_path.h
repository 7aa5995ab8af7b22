#pragma once
// kyOS::SearchPath: an ordered list of existing directories (such as those
// of PATH) in which files are looked for by name.
#include "foundation/containers/container_array_of.h"
#include "foundation/strings/istring.h"

namespace kyOS {

class SearchPath {
public:
    SearchPath();

    // Adds every non-empty piece of the text between separators (existing
    // entries stay) and marks the list loaded. The one-argument form uses
    // the path-list separator; the form without arguments only marks the
    // list loaded.
    void setFromText(const kyString::IString& text, char16_t separator);
    void setFromText(const kyString::IString& text);
    void setFromText();

    // Only directories that exist are taken; true when taken.
    bool add(const kyString::IString& directory);
    bool prepend(const kyString::IString& directory);
    // Removes the first equal entry; false when there is none.
    bool remove(const kyString::IString& directory);
    bool contains(const kyString::IString& directory) const;

    // The entries joined with the separator.
    const kyString::IString& joinedText();
    const kyContainer::ArrayOf<kyString::IString>& directories() const { return m_directories; }

    // An absolute name, or (while checkRelativeDirectly) a name with a
    // directory part, is only tested where it points. Any other name is
    // looked for in each directory in order. Empty when not found.
    kyString::IString find(const kyString::IString& name);
    // The directory part of what find gives.
    kyString::IString findDirectory(const kyString::IString& name);

    // Empties the list and restores the initial settings (not loaded,
    // relative names checked directly).
    void clear();
    // Empties the list only.
    void clearEntries();

    void setCheckRelativeDirectly(bool check) { m_checkRelativeDirectly = check; }
    bool checkRelativeDirectly() const { return m_checkRelativeDirectly; }
    bool isLoaded() const { return m_loaded; }

private:
    kyContainer::ArrayOf<kyString::IString> m_directories;
    kyString::IString m_joinedCache;
    char16_t m_separator;
    bool m_checkRelativeDirectly = true;
    bool m_loaded = false;
};

}  // namespace kyOS
