/*
 * Turns a stored item name into folder steps and a leaf by looking at the text alone, without
 * touching the disk.
 */
#include "fileformats/zip/zip_entry_name.h"

namespace kyZipEntryName {

bool split(const std::string& name, Steps& steps)
{
    steps = Steps();
    if (name.empty() || name.find('\0') != std::string::npos)
        return false;
    if (name[0] == '/' || name[0] == '\\')
        return false;
    const unsigned char first = static_cast<unsigned char>(name[0]);
    // Setting bit 0x20 folds ASCII capitals, so 'C' (0x43) tests as 'c' (0x63).
    if (name.size() >= 2 && name[1] == ':' && ((first | 0x20) >= 'a' && (first | 0x20) <= 'z'))
        return false;
    const bool isFolder = name.back() == '/' || name.back() == '\\';
    std::vector<std::string> parts;
    std::string part;
    // Runs one step past the end so that the last part is handled like the others. Empty and "."
    // parts vanish: "a//./b" gives "a" and "b".
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/' || name[i] == '\\') {
            if (part == "..")
                return false;
            if (!part.empty() && part != ".")
                parts.push_back(part);
            part.clear();
        } else {
            part += name[i];
        }
    }
    // "./" is accepted as the destination folder itself, with no steps; "." alone is refused.
    if (parts.empty())
        return isFolder;
    if (!isFolder) {
        steps.leaf = parts.back();
        parts.pop_back();
    }
    steps.folders = parts;
    return true;
}

}  // namespace kyZipEntryName
