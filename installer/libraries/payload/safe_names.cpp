#include "installer/libraries/payload/safe_names.h"

#include <cctype>
#include <cstring>

namespace payload {

bool staysBelow(const char* path)
{
    if (path[0] == '/' || path[0] == '\\')
        return false;
    if (std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
        return false;
    for (const char* part = path; *part;) {
        const std::size_t length = std::strcspn(part, "/\\");
        if (length == 2 && part[0] == '.' && part[1] == '.')
            return false;
        part += length;
        if (*part)
            ++part;
    }
    return true;
}

bool isPlainFileName(const char* name)
{
    return name[0] && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0 && !std::strpbrk(name, "/\\");
}

}  // namespace payload
