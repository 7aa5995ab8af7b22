/*
 * Asks for a path through the system's Open or Save dialog. A run takes the starting name and
 * filter text from the members, picks a filter by extension when none is set, turns the text into
 * the system's format and stores the confirmed path as the new file name. The helpers cut out the
 * extension, split the filter text and compare patterns without regard to case.
 */
#include "services/shell/win_file_dialog.h"

#include "platform/w32/dialogs/file_dialogs.h"

#include <algorithm>
#include <cwctype>
#include <vector>

namespace {

// Room for the longest path the system takes, and for any starting name:
// a name is never cut to fit the buffer.
constexpr size_t kLongestPath = 32768;

char16_t foldCase(char16_t c) { return static_cast<char16_t>(std::towlower(static_cast<wint_t>(c))); }

// The extension with its dot, as PathFindExtensionW finds it: after the last
// dot of the last path component, empty when there is none.
std::u16string extensionOf(const std::u16string& name)
{
    size_t slash = name.find_last_of(u"/\\");
    size_t start = slash == std::u16string::npos ? 0 : slash + 1;
    // A dot in a folder name does not count: in "a.b/c" the dot is at 1 but the name starts at 4,
    // so the result is empty.
    size_t dot = name.rfind(u'.');
    if (dot == std::u16string::npos || dot < start)
        return {};
    return name.substr(dot);
}

std::vector<std::u16string> split(const std::u16string& text, char16_t separator)
{
    std::vector<std::u16string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        // Empty parts are kept: "A|*.a||" gives "A", "*.a", "" and "", so descriptions and
        // patterns stay in pairs.
        parts.push_back(text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
        if (end == std::u16string::npos)
            return parts;
        start = end + 1;
    }
}

// Whether "*.x" names an extension that starts like the given one (dot skipped).
bool patternMatchesExtension(const std::u16string& pattern, const std::u16string& extension)
{
    if (pattern.size() < 2 || pattern[0] != u'*' || pattern[1] != u'.')
        return false;
    // The rest of the pattern is compared as plain characters, so the "*" of "*.*" does not match
    // "png" and a catch-all filter is not picked for it.
    std::u16string x = pattern.substr(2);
    std::u16string ext = !extension.empty() && extension[0] == u'.' ? extension.substr(1) : extension;
    if (x.size() > ext.size())
        return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (foldCase(x[i]) != foldCase(ext[i]))
            return false;
    return true;
}

}  // namespace

void kyWinFileDialog::setDefaultExtension(const kyString::IString& extension)
{
    std::u16string text = extension.c_str();
    size_t first = text.find_first_not_of(u'.');
    m_defaultExtension = first == std::u16string::npos ? u"" : text.substr(first).c_str();
}

int kyWinFileDialog::filterIndexForExtension(const std::u16string& filter, const std::u16string& extension)
{
    std::vector<std::u16string> fields = split(filter, u'|');
    int number = 0;
    // Fields go in pairs, description then patterns; a last field without a partner is ignored.
    for (size_t i = 0; i + 1 < fields.size(); i += 2) {
        if (fields[i].empty() && fields[i + 1].empty())
            break;  // the closing "||"
        ++number;
        for (const std::u16string& pattern : split(fields[i + 1], u';'))
            if (patternMatchesExtension(pattern, extension))
                return number;
    }
    return 0;
}

bool kyWinFileDialog::run(bool open)
{
    std::u16string filter = m_filter.length() ? m_filter.c_str() : u"All Files (*.*)|*.*||";
    std::u16string name = m_fileName.c_str();

    std::u16string extension = extensionOf(name);
    if (extension.empty())
        extension = m_defaultExtension.c_str();
    // A filter found here stays in the member, so a later run uses it again without a search.
    if (m_filterIndex == 0)
        m_filterIndex = filterIndexForExtension(filter, extension);

    // The system wants fields separated by NULs and a double NUL at the end; the closing "||"
    // turns into that end.
    std::u16string nulFilter = filter;
    std::replace(nulFilter.begin(), nulFilter.end(), u'|', u'\0');

    std::vector<char16_t> buffer(std::max(kLongestPath, name.size() + 1), u'\0');
    std::copy(name.begin(), name.end(), buffer.begin());

    // The structure only points to the strings and the buffer, so they must live until the dialog
    // returns.
    w32::OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = m_owner;
    ofn.lpstrFilter = nulFilter.c_str();
    ofn.nFilterIndex = static_cast<w32::DWORD>(m_filterIndex);
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<w32::DWORD>(buffer.size());
    if (m_initialFolder.length())
        ofn.lpstrInitialDir = m_initialFolder.c_str();
    if (m_title.length())
        ofn.lpstrTitle = m_title.c_str();
    if (m_defaultExtension.length())
        ofn.lpstrDefExt = m_defaultExtension.c_str();
    ofn.Flags = w32::OFN_PATHMUSTEXIST | (m_showReadOnly ? 0 : w32::OFN_HIDEREADONLY);
    ofn.Flags |= open ? w32::OFN_FILEMUSTEXIST : w32::OFN_OVERWRITEPROMPT;

    bool confirmed = open ? w32::GetOpenFileNameW(&ofn) : w32::GetSaveFileNameW(&ofn);
    if (!confirmed)
        return false;
    m_fileName = buffer.data();
    // The system reports the read-only box in Flags on return; a confirmed save stores false.
    m_readOnlyChosen = open && (ofn.Flags & w32::OFN_READONLY) != 0;
    return true;
}
