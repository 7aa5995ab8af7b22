/*
 * Tells and changes which program opens a file type, by reading and writing the default value of
 * the extension's key in the classes root. Three parallel vectors hold what is known, and a row
 * number found by linear search links them. An extension must be added before it can be
 * associated; switching on writes its ProgID, switching off writes the previous handler back.
 */
#include "services/shell/win_file_associations.h"

#include "platform/os/registry.h"

#include <algorithm>
#include <string>

namespace {

// Longer default values are never read, so never taken as ours.
constexpr w32::DWORD defaultValueBufferBytes = 259;

}  // namespace

int kyWinFileAssociations::rowOf(const kyString::IString& extension) const
{
    for (size_t row = 0; row < m_extensions.size(); ++row)
        if (m_extensions[row] == extension)
            return int(row);
    return -1;
}

int kyWinFileAssociations::addExtension(const kyString::IString& extension, const kyString::IString& progId,
                                        const kyString::IString& previousHandler)
{
    int row = rowOf(extension);
    if (row >= 0) {
        m_progIds[size_t(row)] = progId;
        return Done;
    }
    // The three pushes go together: one index must mean the same extension in each vector.
    m_progIds.push_back(progId);
    m_previousHandlers.push_back(previousHandler);
    m_extensions.push_back(extension);
    return Done;
}

void kyWinFileAssociations::clear()
{
    m_progIds.clear();
    m_previousHandlers.clear();
    m_extensions.clear();
}

int kyWinFileAssociations::progIdFor(const kyString::IString& extension, kyString::IString& progId) const
{
    int row = rowOf(extension);
    if (row < 0)
        return UnknownExtension;
    progId = m_progIds[size_t(row)];
    return Done;
}

bool kyWinFileAssociations::isAssociated(const kyString::IString& extension) const
{
    int row = rowOf(extension);
    w32::HKEY key = nullptr;
    if (row < 0 || w32::RegOpenKeyExW(w32::HKEY_CLASSES_ROOT, extension.c_str(), 0, w32::KEY_QUERY_VALUE, &key) != 0)
        return false;
    w32::BYTE data[defaultValueBufferBytes] = {};
    w32::DWORD size = sizeof data;
    w32::DWORD type = w32::REG_NONE;
    bool read = w32::RegQueryValueExW(key, nullptr, nullptr, &type, data, &size) == 0;
    w32::RegCloseKey(key);
    if (!read || type != w32::REG_SZ)
        return false;
    // The size is in bytes, so half of it is the number of UTF-16 units; an odd last byte is
    // dropped.
    std::u16string text(size / 2, u'\0');
    std::copy(data, data + (size / 2) * 2, reinterpret_cast<w32::BYTE*>(&text[0]));
    // The stored size can count the terminator, which would make the comparison with the ProgID
    // fail.
    while (!text.empty() && text.back() == 0)
        text.pop_back();
    return kyString::IString(text.c_str(), unsigned(text.size())) == m_progIds[size_t(row)];
}

bool kyWinFileAssociations::canChangeAssociation(const kyString::IString& extension) const
{
    w32::HKEY key = nullptr;
    // Opening the key with write access is the whole test; nothing is written, and an absent key
    // answers false.
    if (rowOf(extension) < 0 ||
        w32::RegOpenKeyExW(w32::HKEY_CLASSES_ROOT, extension.c_str(), 0, w32::KEY_SET_VALUE, &key) != 0)
        return false;
    w32::RegCloseKey(key);
    return true;
}

int kyWinFileAssociations::setAssociated(const kyString::IString& extension, bool on)
{
    // Switching off an extension whose value is not our ProgID ends here, so another program's
    // association is left alone. An unknown extension counts as not associated, so switching it
    // off answers Done too.
    if (isAssociated(extension) == on)
        return Done;
    int row = rowOf(extension);
    if (row < 0)
        return UnknownExtension;
    w32::HKEY key = nullptr;
    const kyString::IString* text = nullptr;
    if (on) {
        const kyString::IString& progId = m_progIds[size_t(row)];
        // The ProgID's key has to exist before the extension is pointed at it, so this comes
        // before the extension's key is created.
        if (w32::RegOpenKeyExW(w32::HKEY_CLASSES_ROOT, progId.c_str(), 0, w32::KEY_QUERY_VALUE, &key) != 0)
            return NoProgId;
        w32::RegCloseKey(key);
        if (w32::RegCreateKeyExW(w32::HKEY_CLASSES_ROOT, extension.c_str(), 0, nullptr, 0, w32::KEY_SET_VALUE, nullptr,
                                 &key, nullptr) != 0)
            return RegistryFailed;
        text = &progId;
    } else {
        if (w32::RegOpenKeyExW(w32::HKEY_CLASSES_ROOT, extension.c_str(), 0, w32::KEY_SET_VALUE, &key) != 0)
            return RegistryFailed;
        text = &m_previousHandlers[size_t(row)];
    }
    // The size is in bytes and takes in the terminator: a 3-character handler gives 8, an empty
    // one 2.
    w32::DWORD bytes = w32::DWORD(text->length() * 2 + 2);
    bool written = w32::RegSetValueExW(key, nullptr, 0, w32::REG_SZ, reinterpret_cast<const w32::BYTE*>(text->c_str()),
                                       bytes) == 0;
    w32::RegCloseKey(key);
    return written ? Done : RegistryFailed;
}

int kyWinFileAssociations::applyAll(const std::map<kyString::IString, bool>& associations)
{
    // Done is 0, so a result other than Done ends the loop.
    for (const auto& association : associations)
        if (int result = setAssociated(association.first, association.second))
            return result;
    return Done;
}
