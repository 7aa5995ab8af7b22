#pragma once
// One hive of the registry store: a tree of keys with named values, kept in
// one text file. Every operation reads the file under a lock on its
// companion ".lock" file (shared for reading, exclusive for writing), and a
// change writes a new file that replaces the old one by rename, so two
// processes changing the store at once lose nothing and a crash never leaves
// half a file. Names of keys and values compare without regard to ASCII case
// and keep the case they were created with.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace w32 {
namespace registry {

// A name folded for comparison.
std::u16string foldName(const std::u16string& name);

struct Value {
    std::u16string name;  // as created
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
};

struct Key {
    std::u16string name;                     // as created
    std::map<std::u16string, Key> subkeys;   // by folded name
    std::map<std::u16string, Value> values;  // by folded name
};

// Key paths are the components between backslashes, empty ones dropped.
std::vector<std::u16string> splitPath(const std::u16string& path);

class Hive {
public:
    enum class Status { Ok, Unreadable, WriteFailed };

    explicit Hive(std::string file) : m_file(std::move(file)) {}

    // The whole tree as stored now; a missing file is an empty tree.
    Status read(Key& root) const;
    // Reads the tree, lets change edit it and writes it back when change
    // returns true, all under the exclusive lock.
    template <class Change>
    Status update(Change change);

    const std::string& file() const { return m_file; }

private:
    Status lockedUpdate(bool (*apply)(Key&, void*), void* context);
    std::string m_file;
};

template <class Change>
Hive::Status Hive::update(Change change)
{
    return lockedUpdate([](Key& root, void* context) { return (*static_cast<Change*>(context))(root); }, &change);
}

// Text form of a tree, and its parser (false on anything malformed).
std::string serialize(const Key& root);
bool parse(const std::string& text, Key& root);

// The key at the path below root, or null.
Key* findKey(Key& root, const std::vector<std::u16string>& path);
const Key* findKey(const Key& root, const std::vector<std::u16string>& path);

}  // namespace registry
}  // namespace w32
