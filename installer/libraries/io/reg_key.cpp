#include "installer/libraries/io/reg_key.h"

#include "installer/libraries/plugin/system_utils.h"

#include <QStringList>

#include <cstdio>
#include <memory>
#include <vector>

using namespace w32;

namespace {

const char16_t* wide(const QString& text) { return reinterpret_cast<const char16_t*>(text.utf16()); }

bool isPredefinedRoot(HKEY key)
{
    const auto value = reinterpret_cast<std::uintptr_t>(key);
    return value >= 0x80000000u && value <= 0x80000006u;
}

}  // namespace

TRegKey::TRegKey(HKEY root, const QString& path, REGSAM access) : access_(access), root_(root), path_(path) {}

TRegKey::~TRegKey() { close(); }

bool TRegKey::checkOpen(int line) const
{
    if (handle_)
        return true;
    std::fprintf(stderr, "ASSERT: \"%s\" in %s (%d)\n", "fhKey", "libraries/io/reg_key", line);
    return false;
}

void TRegKey::queryInfo()
{
    // The counts and longest name and data, found by walking the key.
    valueCount_ = 0;
    subkeyCount_ = 0;
    for (;; ++valueCount_) {
        char16_t name[1024];
        DWORD nameLength = 1024;
        DWORD size = 0;
        const LONG status = RegEnumValueW(handle_, valueCount_, name, &nameLength, nullptr, nullptr, nullptr, &size);
        if (status != 0 && status != static_cast<LONG>(ERROR_MORE_DATA))
            break;
        longestName_ = qMax(longestName_, static_cast<int>(nameLength));
        longestData_ = qMax(longestData_, static_cast<int>(size));
    }
    for (;; ++subkeyCount_) {
        char16_t name[1024];
        DWORD nameLength = 1024;
        if (RegEnumKeyExW(handle_, subkeyCount_, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != 0)
            break;
    }
}

long TRegKey::open(bool reopen)
{
    if (handle_ && !reopen)
        return 0;
    const bool first = valueCount_ < 0;
    close();
    const LONG status = RegOpenKeyExW(root_, wide(path_), 0, access_, &handle_);
    if (status != 0) {
        handle_ = nullptr;
        return status;
    }
    if (first)
        queryInfo();
    return 0;
}

long TRegKey::openOrCreate()
{
    if (handle_)
        return 0;
    const bool first = valueCount_ < 0;
    DWORD disposition = 0;
    const LONG status =
        RegCreateKeyExW(root_, wide(path_), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle_, &disposition);
    if (status != 0) {
        handle_ = nullptr;
        return status;
    }
    if (first)
        queryInfo();
    return 0;
}

void TRegKey::close()
{
    if (handle_)
        RegCloseKey(handle_);
    handle_ = nullptr;
}

HKEY TRegKey::handle()
{
    open(false);
    return handle_;
}

void TRegKey::reset(HKEY root)
{
    close();
    root_ = root;
    path_.clear();
    valueCount_ = -1;
    subkeyCount_ = -1;
}

void TRegKey::setPath(const QString& path)
{
    path_ = path;
    valueCount_ = -1;
}

void TRegKey::copyFrom(const TRegKey& other)
{
    close();
    root_ = other.root_;
    path_ = other.path_;
    access_ = other.access_;
    valueCount_ = -1;
    subkeyCount_ = -1;
}

void TRegKey::raiseLongest(const QString& name, int bytes)
{
    longestName_ = qMax(longestName_, static_cast<int>(name.size()));
    longestData_ = qMax(longestData_, bytes);
}

long TRegKey::readString(const QString& name, QString& text, int size)
{
    checkOpen(__LINE__);
    std::vector<char16_t> buffer(static_cast<size_t>(qMax(size, 1)), u'\0');
    DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(char16_t));
    DWORD type = 0;
    const LONG status =
        RegQueryValueExW(handle_, wide(name), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes);
    if (status != 0)
        return status;
    const size_t characters = bytes / sizeof(char16_t);
    size_t length = 0;
    while (length < characters && buffer[length] != u'\0')
        ++length;
    text = QString::fromUtf16(buffer.data(), static_cast<int>(length));
    return 0;
}

long TRegKey::writeString(const QString& name, const QString& text)
{
    checkOpen(__LINE__);
    const DWORD bytes = static_cast<DWORD>(text.size() * 2 + 2);
    const LONG status =
        RegSetValueExW(handle_, wide(name), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.utf16()), bytes);
    if (status == 0)
        raiseLongest(name, static_cast<int>(bytes));
    return status;
}

long TRegKey::readDword(const QString& name, quint32& value)
{
    checkOpen(__LINE__);
    DWORD bytes = sizeof value;
    DWORD type = 0;
    return RegQueryValueExW(handle_, wide(name), nullptr, &type, reinterpret_cast<BYTE*>(&value), &bytes);
}

long TRegKey::readBinary(const QString& name, QByteArray& data, int size)
{
    checkOpen(__LINE__);
    QByteArray buffer(qMax(size, 0), '\0');
    DWORD bytes = static_cast<DWORD>(buffer.size());
    DWORD type = 0;
    const LONG status =
        RegQueryValueExW(handle_, wide(name), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes);
    if (status == 0)
        data = buffer.left(static_cast<int>(bytes));
    return status;
}

long TRegKey::writeBinary(const QString& name, const QByteArray& data)
{
    checkOpen(__LINE__);
    const LONG status =
        RegSetValueExW(handle_, wide(name), 0, REG_BINARY, reinterpret_cast<const BYTE*>(data.constData()),
                       static_cast<DWORD>(data.size()));
    if (status == 0)
        raiseLongest(name, data.size());
    return status;
}

long TRegKey::writeDword(const QString& name, quint32 value)
{
    checkOpen(__LINE__);
    const LONG status = RegSetValueExW(handle_, wide(name), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
    if (status == 0)
        raiseLongest(name, 4);
    return status;
}

long TRegKey::deleteValue(const QString& name)
{
    checkOpen(__LINE__);
    return RegDeleteValueW(handle_, wide(name));
}

long TRegKey::deleteAllValues()
{
    checkOpen(__LINE__);
    QStringList names;
    QString name;
    for (int index = 0; enumValue(index, name) == 0; ++index)
        names << name;
    long result = 0;
    for (const QString& each : names)
        if (const LONG status = RegDeleteValueW(handle_, wide(each)); status != 0)
            result = status;
    return result;
}

int TRegKey::valueCount()
{
    if (valueCount_ < 0 && handle_)
        queryInfo();
    return valueCount_;
}

int TRegKey::subkeyCount()
{
    if (subkeyCount_ < 0 && handle_)
        queryInfo();
    return subkeyCount_;
}

long TRegKey::enumValue(int index, QString& name, int maxCharacters)
{
    checkOpen(__LINE__);
    std::vector<char16_t> buffer(static_cast<size_t>(qMax(maxCharacters, 1)));
    DWORD length = static_cast<DWORD>(buffer.size());
    const LONG status =
        RegEnumValueW(handle_, static_cast<DWORD>(index), buffer.data(), &length, nullptr, nullptr, nullptr, nullptr);
    if (status == 0)
        name = QString::fromUtf16(buffer.data(), static_cast<int>(length));
    return status;
}

long TRegKey::enumSubkey(int index, QString& name, int maxCharacters)
{
    checkOpen(__LINE__);
    std::vector<char16_t> buffer(static_cast<size_t>(qMax(maxCharacters, 1)));
    DWORD length = static_cast<DWORD>(buffer.size());
    const LONG status =
        RegEnumKeyExW(handle_, static_cast<DWORD>(index), buffer.data(), &length, nullptr, nullptr, nullptr, nullptr);
    if (status == 0)
        name = QString::fromUtf16(buffer.data(), static_cast<int>(length));
    return status;
}

long TRegKey::openSubkey(const QString& name, TRegKey& key)
{
    checkOpen(__LINE__);
    key.close();
    HKEY sub = nullptr;
    const LONG status = RegOpenKeyExW(handle_, wide(name), 0, access_, &sub);
    if (status != 0)
        return status;
    key.root_ = handle_;
    key.handle_ = sub;
    key.path_ = name;
    key.access_ = access_;
    key.valueCount_ = -1;
    key.subkeyCount_ = -1;
    return 0;
}

long TRegKey::createSubkey(const QString& name, TRegKey& key)
{
    checkOpen(__LINE__);
    key.close();
    HKEY sub = nullptr;
    DWORD disposition = 0;
    const LONG status =
        RegCreateKeyExW(handle_, wide(name), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, &disposition);
    if (status != 0)
        return status;
    key.root_ = handle_;
    key.handle_ = sub;
    key.path_ = name;
    key.access_ = access_;
    key.valueCount_ = -1;
    key.subkeyCount_ = -1;
    return 0;
}

long TRegKey::createPath(const QString& path, TRegKey& key)
{
    const QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return 0;
    // Each level is made below the one before; the handles of the levels in
    // between stay open until the last one exists.
    std::vector<std::unique_ptr<TRegKey>> levels;
    TRegKey* parent = this;
    for (int i = 0; i < parts.size(); ++i) {
        TRegKey* next = &key;
        if (i + 1 < parts.size()) {
            levels.push_back(std::make_unique<TRegKey>());
            next = levels.back().get();
        }
        if (const long status = parent->createSubkey(parts[i], *next); status != 0)
            return status;
        parent = next;
    }
    // The levels in between close now, so the key is left to be reopened
    // below this one by its whole path.
    key.close();
    key.root_ = handle_;
    key.path_ = parts.join(QLatin1Char('\\'));
    return 0;
}

bool TRegKey::deleteTree(const QString& path)
{
    if (path.isEmpty())
        return false;
    openOrCreate();
    TRegKey sub;
    if (createSubkey(path, sub) != 0)
        return false;
    sub.deleteRecursive();
    return true;
}

void TRegKey::deleteRecursive()
{
    if (path_.isEmpty() && isPredefinedRoot(root_))
        return;
    if (open(false) != 0)
        return;
    const int subkeys = subkeyCount();
    for (int i = 0; i < subkeys; ++i) {
        QString name;
        if (enumSubkey(0, name, 1024) != 0)
            break;
        TRegKey sub;
        if (openSubkey(name, sub) != 0)
            break;
        sub.deleteRecursive();
    }
    close();
    RegDeleteKeyW(root_, wide(path_));
}

void kycMapInstallScope() { kycMapInstallScope(kycSystemScope()); }

void kycMapInstallScope(bool systemWide)
{
    const std::string folder = registry::storeFolder();
    if (systemWide)
        registry::mapMachineStore(folder + "/HKEY_LOCAL_MACHINE.reg", true);
    else
        registry::mapMachineStore(folder + "/HKEY_LOCAL_MACHINE.user.reg", true);
}
