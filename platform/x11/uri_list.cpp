/*
 * Turns the bytes of a dropped URI list into local file paths. The list is cut into lines first;
 * each line that is not empty or a comment then has its scheme and host checked, its query or
 * fragment cut off and its escapes decoded. A line that fails a step is left out without affecting
 * the others, so the result keeps the order of the list and may be empty.
 */
#include "platform/x11/uri_list.h"

#include <cstring>

namespace w32 {
namespace x11 {

namespace {

// Returns -1 for anything but a hex digit, which callers must test before combining digits.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool decodeEscapes(const std::string& encoded, std::string* decoded)
{
    decoded->clear();
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            decoded->push_back(encoded[i]);
            continue;
        }
        // Both digits must exist: in "%4" at the end of the text, i + 2 equals the size and the
        // entry is refused.
        if (i + 2 >= encoded.size())
            return false;
        const int high = hexValue(encoded[i + 1]);
        const int low = hexValue(encoded[i + 2]);
        if (high < 0 || low < 0 || (high == 0 && low == 0))
            return false;
        decoded->push_back(static_cast<char>(high * 16 + low));
        // Skips the two digits, the loop itself the percent sign: "a%20b" becomes "a b".
        i += 2;
    }
    return true;
}

// Only the text is lowered, and only its ASCII letters, so the prefix must be given in lower case.
bool startsWithNoCase(const std::string& text, const char* prefix)
{
    const std::size_t n = std::strlen(prefix);
    if (text.size() < n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// The local path of one URI, or false.
bool localPath(const std::string& uri, const std::string& hostName, std::string* path)
{
    if (!startsWithNoCase(uri, "file:"))
        return false;
    std::string rest = uri.substr(5);
    if (rest.compare(0, 2, "//") == 0) {
        // Searching from 2 passes over the slashes before the host. In "///tmp/a" the slash is
        // found at 2, the host is empty and "/tmp/a" remains.
        const std::size_t slash = rest.find('/', 2);
        if (slash == std::string::npos)
            return false;
        const std::string host = rest.substr(2, slash - 2);
        if (!host.empty() && host != "localhost" && (hostName.empty() || host != hostName))
            return false;
        rest = rest.substr(slash);
    }
    if (rest.empty() || rest[0] != '/')
        return false;
    // A query or fragment is not part of a file's name.
    const std::size_t end = rest.find_first_of("?#");
    if (end != std::string::npos)
        rest.resize(end);
    // Decoding comes after the cut, so an escaped question mark survives as part of the name:
    // "/a%3Fb?x" gives "/a?b".
    return decodeEscapes(rest, path) && !path->empty();
}

}  // namespace

std::vector<std::string> localPathsOfUriList(const unsigned char* data, std::size_t size, const std::string& hostName)
{
    std::vector<std::string> paths;
    std::size_t start = 0;
    while (data && start < size) {
        std::size_t end = start;
        while (end < size && data[end] != '\n' && data[end] != '\0')
            ++end;
        std::string line(reinterpret_cast<const char*>(data) + start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string path;
        if (!line.empty() && line[0] != '#' && localPath(line, hostName, &path))
            paths.push_back(path);
        if (end < size && data[end] == '\0')
            break;  // the list ends at a NUL some senders add
        // When the last line has no line end, this goes past the size and the loop stops.
        start = end + 1;
    }
    return paths;
}

}  // namespace x11
}  // namespace w32
