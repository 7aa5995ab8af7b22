#pragma once
// Converts one text between UTF-8 (narrow) and UTF-16 (wide), caching the
// other form. Supplementary characters travel as one 4-byte sequence and a
// surrogate pair; invalid input becomes U+FFFD.
#include <string>

namespace Epos {

class TextConverter {
public:
    explicit TextConverter(const char* narrow);
    explicit TextConverter(const char16_t* wide);

    // Null once not valid; an empty wide text has no narrow form and makes
    // the converter not valid.
    const char* narrow();
    const char16_t* wide();
    // A copy of the wide text, each unit's two bytes exchanged when asked.
    std::u16string wide(bool swapBytes);

    bool isValid() const { return m_valid; }

private:
    std::string m_narrow;
    std::u16string m_wide;
    bool m_valid = true;
};

}  // namespace Epos
