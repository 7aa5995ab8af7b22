#pragma once
// kyCLocaleScope: the "C" convention for one locale category on the calling
// thread while the scope lasts (a library that prints or parses numbers
// expects it). Only this thread is switched: workers parsing numbers at the
// same time are not disturbed.
#include <locale.h>

class kyCLocaleScope {
public:
    // An LC_* category such as LC_NUMERIC; LC_ALL switches every category.
    explicit kyCLocaleScope(int category);
    ~kyCLocaleScope();
    kyCLocaleScope(const kyCLocaleScope&) = delete;
    kyCLocaleScope& operator=(const kyCLocaleScope&) = delete;

private:
    locale_t m_scoped = nullptr;
    locale_t m_previous = nullptr;
};
