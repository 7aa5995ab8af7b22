/*
 * Construction makes a fresh folder and points XDG_CONFIG_HOME, which the whole process shares, at
 * it; destruction puts the variable back before deleting the folder.
 */
#pragma once
// A private folder for one test, removed with everything in it afterwards,
// and the application-data folder pointed at it.
#include "foundation/files/file.h"
#include "foundation/files/temp_files.h"

#include <cstdlib>
#include <string>

class ScratchConfigFolder {
public:
    ScratchConfigFolder()
    {
        std::string pattern = std::string(kyOS::tempDirectory().path().asUTF8()) + "/prefs.XXXXXX";
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer.
        if (::mkdtemp(&pattern[0]))
            m_path = pattern;
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_hadOld = old != nullptr;
        // Copied, since setenv may invalidate the pointer getenv gave.
        if (old)
            m_old = old;
        ::setenv("XDG_CONFIG_HOME", m_path.c_str(), 1);
    }
    ~ScratchConfigFolder()
    {
        if (m_hadOld)
            ::setenv("XDG_CONFIG_HOME", m_old.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        if (!m_path.empty())
            kyOS::File(kyString::IString(m_path.c_str(), kyString::UTF8Encoding)).remove(0);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    std::string m_old;
    // Tells a variable that was unset from one set to empty text.
    bool m_hadOld = false;
};
