#pragma once
// The text/uri-list a file manager hands over when files are dropped:
// one URI per line (CR LF, a bare LF is taken too), lines starting with
// '#' are comments. Only local files count: "file:" URIs without a host or
// with "localhost" or this machine's name; escapes are decoded, and an
// entry with a broken escape or an encoded NUL is skipped whole.

#include <cstddef>
#include <string>
#include <vector>

namespace w32 {
namespace x11 {

std::vector<std::string> localPathsOfUriList(const unsigned char* data, std::size_t size,
                                             const std::string& hostName = std::string());

}  // namespace x11
}  // namespace w32
