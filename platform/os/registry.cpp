#include "platform/os/registry.h"

#include "platform/os/registry_hive.h"

#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace w32 {

namespace {

using registry::Hive;
using registry::Key;
using registry::Value;
using Path = std::vector<std::u16string>;

enum class Root { Classes, User, Machine };

struct OpenKey {
    Root root;
    Path path;
    REGSAM access;
};

struct State {
    std::mutex mutex;
    std::map<std::uintptr_t, OpenKey> handles;
    std::uintptr_t nextHandle = 0x1000;
    std::string machineFile;
    bool machineWritable = false;
};

State& state()
{
    static State s;
    return s;
}

std::u16string text(const WCHAR* name) { return name ? std::u16string(name) : std::u16string(); }

void makeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        ::mkdir(path.substr(0, slash).c_str(), 0700);
        if (slash == std::string::npos)
            break;
    }
}

Hive userHive() { return Hive(registry::storeFolder() + "/HKEY_CURRENT_USER.reg"); }

Hive machineHive()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return Hive(state().machineFile.empty() ? registry::storeFolder() + "/HKEY_LOCAL_MACHINE.reg"
                                            : state().machineFile);
}

bool machineWritable()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().machineWritable;
}

Path classesPath(const Path& path)
{
    Path full = {u"Software", u"Classes"};
    full.insert(full.end(), path.begin(), path.end());
    return full;
}

// The key a handle (or root) and a sub path name; false for a bad handle.
bool resolve(HKEY key, const WCHAR* subKey, OpenKey& target)
{
    const auto id = reinterpret_cast<std::uintptr_t>(key);
    Path extra = registry::splitPath(text(subKey));
    if (id >= 0x80000000u && id <= 0x80000002u) {
        target.root = id == 0x80000000u ? Root::Classes : id == 0x80000001u ? Root::User : Root::Machine;
        target.path = std::move(extra);
        target.access = KEY_ALL_ACCESS;
        return true;
    }
    std::lock_guard<std::mutex> lock(state().mutex);
    auto found = state().handles.find(id);
    if (found == state().handles.end())
        return false;
    target = found->second;
    target.path.insert(target.path.end(), extra.begin(), extra.end());
    return true;
}

// The trees to read for a key, most important first, with the key's path in each.
struct View {
    Hive hive;
    Path path;
};

std::vector<View> readViews(const OpenKey& key)
{
    switch (key.root) {
    case Root::User:
        return {{userHive(), key.path}};
    case Root::Machine:
        return {{machineHive(), key.path}};
    case Root::Classes:
    default:
        return {{userHive(), classesPath(key.path)}, {machineHive(), classesPath(key.path)}};
    }
}

// Where changes of a key go; false when its store is read-only.
bool writeView(const OpenKey& key, View& view)
{
    switch (key.root) {
    case Root::User:
        view = {userHive(), key.path};
        return true;
    case Root::Machine:
        view = {machineHive(), key.path};
        return machineWritable();
    case Root::Classes:
    default:
        view = {userHive(), classesPath(key.path)};
        return true;
    }
}

bool keyExists(const OpenKey& key)
{
    for (const View& view : readViews(key)) {
        Key root;
        if (view.hive.read(root) == Hive::Status::Ok && registry::findKey(root, view.path))
            return true;
    }
    return false;
}

HKEY newHandle(const OpenKey& key)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    const std::uintptr_t id = state().nextHandle;
    state().nextHandle += 4;
    state().handles[id] = key;
    return reinterpret_cast<HKEY>(id);
}

LONG statusCode(Hive::Status status)
{
    return status == Hive::Status::Ok ? ERROR_SUCCESS : static_cast<LONG>(ERROR_ACCESS_DENIED);
}

// Applies change to the key in its writable store; 2 when the key is gone.
template <class Change>
LONG changeKey(const OpenKey& key, REGSAM needed, Change change)
{
    View view{Hive(""), {}};
    if (!(key.access & needed) || !writeView(key, view))
        return ERROR_ACCESS_DENIED;
    if (key.root == Root::Classes && !keyExists(key))
        return ERROR_FILE_NOT_FOUND;
    LONG result = ERROR_SUCCESS;
    const Hive::Status status = view.hive.update([&](Key& root) {
        Key* target = registry::findKey(root, view.path);
        if (!target && key.root == Root::Classes) {
            // A machine-wide class key is changed in the user's copy.
            target = &root;
            for (const std::u16string& name : view.path) {
                Key& child = target->subkeys[registry::foldName(name)];
                if (child.name.empty())
                    child.name = name;
                target = &child;
            }
        }
        if (!target) {
            result = ERROR_FILE_NOT_FOUND;
            return false;
        }
        result = change(*target);
        return result == ERROR_SUCCESS;
    });
    return status == Hive::Status::Ok ? result : statusCode(status);
}

LONG copyName(const std::u16string& name, WCHAR* out, DWORD* length)
{
    if (!length)
        return ERROR_INVALID_PARAMETER;
    if (!out || name.size() + 1 > *length) {
        *length = static_cast<DWORD>(name.size());
        return ERROR_MORE_DATA;
    }
    std::copy(name.begin(), name.end(), out);
    out[name.size()] = 0;
    *length = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

LONG copyData(const Value& value, DWORD* type, BYTE* data, DWORD* size)
{
    if (type)
        *type = value.type;
    if (!size)
        return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    const DWORD needed = static_cast<DWORD>(value.data.size());
    if (data && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data)
        std::memcpy(data, value.data.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

// Sub keys or values of a key merged over its views, by folded name; the
// first view holding a name wins.
template <class Item>
std::map<std::u16string, Item> merged(const OpenKey& key, bool& found,
                                      const std::map<std::u16string, Item> Key::*member)
{
    std::map<std::u16string, Item> items;
    found = false;
    for (const View& view : readViews(key)) {
        Key root;
        if (view.hive.read(root) != Hive::Status::Ok)
            continue;
        if (const Key* target = registry::findKey(root, view.path)) {
            found = true;
            for (const auto& entry : target->*member)
                items.emplace(entry.first, entry.second);
        }
    }
    return items;
}

}  // namespace

namespace registry {

std::string storeFolder()
{
    std::string folder;
    if (const char* own = std::getenv("QM_REGISTRY_DIR"); own && *own == '/') {
        folder = own;
    } else {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        const char* home = std::getenv("HOME");
        folder =
            config && *config == '/' ? std::string(config) : std::string(home && *home ? home : "/tmp") + "/.config";
        folder += "/Quillmarch/registry";
    }
    makeFolders(folder);
    return folder;
}

void mapMachineStore(const std::string& file, bool writable)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().machineFile = file;
    state().machineWritable = !file.empty() && writable;
}

}  // namespace registry

LONG RegOpenKeyExW(HKEY key, const WCHAR* subKey, DWORD, REGSAM access, HKEY* result)
{
    OpenKey target;
    if (!result || !resolve(key, subKey, target))
        return result ? static_cast<LONG>(ERROR_INVALID_HANDLE) : static_cast<LONG>(ERROR_INVALID_PARAMETER);
    *result = nullptr;
    if (!target.path.empty() && !keyExists(target))
        return ERROR_FILE_NOT_FOUND;
    target.access = access;
    *result = newHandle(target);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExW(HKEY key, const WCHAR* subKey, DWORD, WCHAR*, DWORD, REGSAM access, void*, HKEY* result,
                     DWORD* disposition)
{
    OpenKey target;
    if (!result || !resolve(key, subKey, target))
        return result ? static_cast<LONG>(ERROR_INVALID_HANDLE) : static_cast<LONG>(ERROR_INVALID_PARAMETER);
    *result = nullptr;
    const bool existed = target.path.empty() || keyExists(target);
    if (!existed) {
        View view{Hive(""), {}};
        if (!writeView(target, view))
            return ERROR_ACCESS_DENIED;
        const Hive::Status status = view.hive.update([&](Key& root) {
            Key* node = &root;
            for (const std::u16string& name : view.path) {
                Key& child = node->subkeys[registry::foldName(name)];
                if (child.name.empty())
                    child.name = name;
                node = &child;
            }
            return true;
        });
        if (status != Hive::Status::Ok)
            return statusCode(status);
    }
    if (disposition)
        *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    target.access = access;
    *result = newHandle(target);
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key)
{
    const auto id = reinterpret_cast<std::uintptr_t>(key);
    if (id >= 0x80000000u && id <= 0x80000002u)
        return ERROR_SUCCESS;
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().handles.erase(id) ? ERROR_SUCCESS : static_cast<LONG>(ERROR_INVALID_HANDLE);
}

LONG RegQueryValueExW(HKEY key, const WCHAR* name, DWORD*, DWORD* type, BYTE* data, DWORD* size)
{
    OpenKey target;
    if (!resolve(key, nullptr, target))
        return ERROR_INVALID_HANDLE;
    bool found = false;
    const auto values = merged(target, found, &Key::values);
    auto value = values.find(registry::foldName(text(name)));
    if (value == values.end())
        return ERROR_FILE_NOT_FOUND;
    return copyData(value->second, type, data, size);
}

LONG RegSetValueExW(HKEY key, const WCHAR* name, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    OpenKey target;
    if (!resolve(key, nullptr, target))
        return ERROR_INVALID_HANDLE;
    if (!data && size)
        return ERROR_INVALID_PARAMETER;
    Value value;
    value.name = text(name);
    value.type = type;
    value.data.assign(data, data + size);
    return changeKey(target, KEY_SET_VALUE, [&](Key& node) {
        node.values[registry::foldName(value.name)] = value;
        return static_cast<LONG>(ERROR_SUCCESS);
    });
}

LONG RegDeleteValueW(HKEY key, const WCHAR* name)
{
    OpenKey target;
    if (!resolve(key, nullptr, target))
        return ERROR_INVALID_HANDLE;
    return changeKey(target, KEY_SET_VALUE, [&](Key& node) {
        return node.values.erase(registry::foldName(text(name))) ? static_cast<LONG>(ERROR_SUCCESS)
                                                                 : static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    });
}

LONG RegDeleteKeyW(HKEY key, const WCHAR* subKey)
{
    OpenKey target;
    if (!resolve(key, subKey, target))
        return ERROR_INVALID_HANDLE;
    if (target.path.empty())
        return ERROR_ACCESS_DENIED;
    OpenKey parent = target;
    parent.path.pop_back();
    parent.access = KEY_ALL_ACCESS;
    const std::u16string name = registry::foldName(target.path.back());
    return changeKey(parent, KEY_CREATE_SUB_KEY, [&](Key& node) {
        auto found = node.subkeys.find(name);
        if (found == node.subkeys.end())
            return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
        if (!found->second.subkeys.empty())
            return static_cast<LONG>(ERROR_ACCESS_DENIED);
        node.subkeys.erase(found);
        return static_cast<LONG>(ERROR_SUCCESS);
    });
}

LONG RegEnumKeyExW(HKEY key, DWORD index, WCHAR* name, DWORD* nameLength, DWORD*, WCHAR*, DWORD*, void*)
{
    OpenKey target;
    if (!resolve(key, nullptr, target))
        return ERROR_INVALID_HANDLE;
    bool found = false;
    const auto keys = merged(target, found, &Key::subkeys);
    if (!found && !target.path.empty())
        return ERROR_FILE_NOT_FOUND;
    if (index >= keys.size())
        return ERROR_NO_MORE_ITEMS;
    return copyName(std::next(keys.begin(), index)->second.name, name, nameLength);
}

LONG RegEnumValueW(HKEY key, DWORD index, WCHAR* name, DWORD* nameLength, DWORD*, DWORD* type, BYTE* data,
                   DWORD* dataLength)
{
    OpenKey target;
    if (!resolve(key, nullptr, target))
        return ERROR_INVALID_HANDLE;
    bool found = false;
    const auto values = merged(target, found, &Key::values);
    if (!found && !target.path.empty())
        return ERROR_FILE_NOT_FOUND;
    if (index >= values.size())
        return ERROR_NO_MORE_ITEMS;
    const Value& value = std::next(values.begin(), index)->second;
    const LONG named = copyName(value.name, name, nameLength);
    if (named != ERROR_SUCCESS)
        return named;
    return copyData(value, type, data, dataLength);
}

}  // namespace w32
