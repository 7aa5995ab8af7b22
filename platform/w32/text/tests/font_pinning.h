#pragma once
// Text tests see one font folder only: a fontconfig file of their own in
// the test's temporary folder, named before any font is used. Every test
// process writes the same file, each through a rename, so none reads half
// of it.

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

inline bool pinTestFonts()
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = tmp && *tmp ? tmp : "/tmp";
    const std::string file = folder + "/fonts.conf";
    std::string scratch = folder + "/fonts-XXXXXX";
    const int fd = ::mkstemp(&scratch[0]);
    if (fd < 0)
        return false;
    const std::string text =
        "<?xml version=\"1.0\"?>\n<fontconfig>\n"
        "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
        "  <cachedir>" +
        folder + "/fontconfig-cache</cachedir>\n</fontconfig>\n";
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!written || std::rename(scratch.c_str(), file.c_str()) != 0) {
        std::remove(scratch.c_str());
        return false;
    }
    return ::setenv("FONTCONFIG_FILE", file.c_str(), 1) == 0;
}
