#pragma once
// Text tests see one font folder only: a fontconfig file of their own,
// written to the test's temporary folder and named before any font is used.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

inline bool pinTestFonts()
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = tmp && *tmp ? tmp : "/tmp";
    const std::string file = folder + "/fonts-" + std::to_string(::getpid()) + ".conf";
    if (FILE* f = std::fopen(file.c_str(), "w")) {
        std::fprintf(f,
                     "<?xml version=\"1.0\"?>\n<fontconfig>\n"
                     "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
                     "  <cachedir>%s/fontconfig-cache</cachedir>\n"
                     "</fontconfig>\n",
                     folder.c_str());
        std::fclose(f);
    }
    return ::setenv("FONTCONFIG_FILE", file.c_str(), 1) == 0;
}
