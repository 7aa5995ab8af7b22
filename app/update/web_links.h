#pragma once
// ZnWeb: the maker's web pages by topic word, opened in the user's browser.
// Topics are compared exactly; an unknown topic opens the product's home
// page.
#include "foundation/strings/istring.h"

class ZnWeb {
public:
    virtual ~ZnWeb() = default;
    static ZnWeb& instance();

    kyString::IString urlForTopic(const kyString::IString& topic) const;
    // The browser call's answer.
    bool openTopic(const kyString::IString& topic) const;
};

class ZnWinWeb : public ZnWeb {};

// The name of the thumbnail that belongs to a saved file:
// "TN<extension>_<base name>.png", with "TN@2x" for the double size.
kyString::IString thumbnailName(const kyString::IString& path, bool doubleSize);
