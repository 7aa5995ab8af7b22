#include "platform/os/registry_hive.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace w32 {
namespace registry {

namespace {

const char kHeader[] = "QMREGISTRY 1\n";
// Bounds a damaged or hostile file can not push us past.
constexpr size_t kMaxFileBytes = 64u << 20;
constexpr size_t kMaxDepth = 512;

// Names travel as the hex digits of their UTF-16 units, so any unit
// (separators, line ends, lone surrogates) survives; data as hex bytes.
std::string hexUnits(const std::u16string& text)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (char16_t unit : text)
        for (int shift = 12; shift >= 0; shift -= 4)
            out += digits[(unit >> shift) & 0xF];
    return out.empty() ? "-" : out;
}

std::string hexBytes(const std::vector<uint8_t>& data)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t byte : data) {
        out += digits[byte >> 4];
        out += digits[byte & 0xF];
    }
    return out.empty() ? "-" : out;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool unhexUnits(const std::string& text, std::u16string& out)
{
    out.clear();
    if (text == "-")
        return true;
    if (text.size() % 4)
        return false;
    for (size_t i = 0; i < text.size(); i += 4) {
        unsigned unit = 0;
        for (size_t j = 0; j < 4; ++j) {
            const int d = hexDigit(text[i + j]);
            if (d < 0)
                return false;
            unit = unit << 4 | static_cast<unsigned>(d);
        }
        out += static_cast<char16_t>(unit);
    }
    return true;
}

bool unhexBytes(const std::string& text, std::vector<uint8_t>& out)
{
    out.clear();
    if (text == "-")
        return true;
    if (text.size() % 2)
        return false;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = hexDigit(text[i]), low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        out.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return true;
}

void serializeKey(const Key& key, const std::string& path, std::string& out)
{
    for (const auto& entry : key.values)
        out += "V " + path + " " + std::to_string(entry.second.type) + " " + hexUnits(entry.second.name) + " " +
               hexBytes(entry.second.data) + "\n";
    for (const auto& entry : key.subkeys) {
        const std::string child = path == "-" ? hexUnits(entry.second.name) : path + "/" + hexUnits(entry.second.name);
        out += "K " + child + "\n";
        serializeKey(entry.second, child, out);
    }
}

// The key named by a "/"-joined list of hex names, created as needed.
Key* keyAt(Key& root, const std::string& path)
{
    if (path == "-")
        return &root;
    Key* key = &root;
    size_t start = 0, depth = 0;
    while (start <= path.size()) {
        const size_t end = path.find('/', start);
        std::u16string name;
        if (!unhexUnits(path.substr(start, end == std::string::npos ? std::string::npos : end - start), name) ||
            name.empty() || ++depth > kMaxDepth)
            return nullptr;
        Key& child = key->subkeys[foldName(name)];
        if (child.name.empty())
            child.name = name;
        key = &child;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return key;
}

class FileLock {
public:
    FileLock(const std::string& file, int operation)
    {
        m_fd = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd >= 0)
            while (::flock(m_fd, operation) != 0 && errno == EINTR) {
            }
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);  // releases the lock
    }
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The file's bytes; missing is empty, anything else unreadable is false.
bool readFile(const std::string& file, std::string& text)
{
    text.clear();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT;
    char buffer[65536];
    ssize_t got;
    bool ok = true;
    while ((got = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        text.append(buffer, static_cast<size_t>(got));
        if (text.size() > kMaxFileBytes) {
            ok = false;
            break;
        }
    }
    ::close(fd);
    return ok;
}

bool writeFileAtomically(const std::string& file, const std::string& text)
{
    const std::string temporary = file + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t put = ::write(fd, text.data() + written, text.size() - written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            break;
        written += static_cast<size_t>(put);
    }
    const bool complete = written == text.size() && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !complete || ::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::u16string foldName(const std::u16string& name)
{
    std::u16string folded = name;
    for (char16_t& c : folded)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    return folded;
}

std::vector<std::u16string> splitPath(const std::u16string& path)
{
    std::vector<std::u16string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(u'\\', start);
        if (end == std::u16string::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

Key* findKey(Key& root, const std::vector<std::u16string>& path)
{
    Key* key = &root;
    for (const std::u16string& name : path) {
        auto found = key->subkeys.find(foldName(name));
        if (found == key->subkeys.end())
            return nullptr;
        key = &found->second;
    }
    return key;
}

const Key* findKey(const Key& root, const std::vector<std::u16string>& path)
{
    return findKey(const_cast<Key&>(root), path);
}

std::string serialize(const Key& root)
{
    std::string out = kHeader;
    serializeKey(root, "-", out);
    return out;
}

bool parse(const std::string& text, Key& root)
{
    root = Key();
    if (text.empty())
        return true;
    if (text.compare(0, sizeof kHeader - 1, kHeader) != 0)
        return false;
    size_t start = sizeof kHeader - 1;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            return false;  // a cut-off file
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        std::vector<std::string> fields;
        size_t at = 0;
        while (at <= line.size()) {
            size_t space = line.find(' ', at);
            if (space == std::string::npos)
                space = line.size();
            fields.push_back(line.substr(at, space - at));
            at = space + 1;
        }
        if (fields.empty() || fields[0].size() != 1)
            return false;
        const char kind = fields[0][0];
        if (kind == 'K' && fields.size() == 2) {
            if (!keyAt(root, fields[1]))
                return false;
        } else if (kind == 'V' && fields.size() == 5) {
            Key* key = keyAt(root, fields[1]);
            Value value;
            char* rest = nullptr;
            const unsigned long type = std::strtoul(fields[2].c_str(), &rest, 10);
            if (!key || fields[2].empty() || *rest || type > 0xFFFFFFFFul || !unhexUnits(fields[3], value.name) ||
                !unhexBytes(fields[4], value.data))
                return false;
            value.type = static_cast<uint32_t>(type);
            key->values[foldName(value.name)] = std::move(value);
        } else {
            return false;
        }
    }
    return true;
}

Hive::Status Hive::read(Key& root) const
{
    FileLock lock(m_file, LOCK_SH);
    std::string text;
    // Without a lock file (a read-only folder) the rename still keeps the
    // file whole, so reading goes on.
    if (!readFile(m_file, text) || !parse(text, root)) {
        root = Key();
        return Status::Unreadable;
    }
    return Status::Ok;
}

Hive::Status Hive::lockedUpdate(bool (*apply)(Key&, void*), void* context)
{
    FileLock lock(m_file, LOCK_EX);
    if (!lock.held())
        return Status::WriteFailed;
    std::string text;
    Key root;
    // A damaged store is never written over: what it holds may still be
    // recovered by hand.
    if (!readFile(m_file, text) || !parse(text, root))
        return Status::Unreadable;
    if (!apply(root, context))
        return Status::Ok;
    return writeFileAtomically(m_file, serialize(root)) ? Status::Ok : Status::WriteFailed;
}

}  // namespace registry
}  // namespace w32
