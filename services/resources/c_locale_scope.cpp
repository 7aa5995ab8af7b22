#include "services/resources/c_locale_scope.h"

namespace {

int categoryMask(int category)
{
    switch (category) {
    case LC_CTYPE:
        return LC_CTYPE_MASK;
    case LC_NUMERIC:
        return LC_NUMERIC_MASK;
    case LC_TIME:
        return LC_TIME_MASK;
    case LC_COLLATE:
        return LC_COLLATE_MASK;
    case LC_MONETARY:
        return LC_MONETARY_MASK;
    case LC_MESSAGES:
        return LC_MESSAGES_MASK;
    case LC_ALL:
        return LC_ALL_MASK;
    default:
        return 0;
    }
}

}  // namespace

kyCLocaleScope::kyCLocaleScope(int category)
{
    const int mask = categoryMask(category);
    if (mask == 0)
        return;
    // The thread's current locale (the global one unless it chose its own)
    // with the one category changed. Every category switched keeps nothing
    // of it, and needs no copy: glibc hands back its own "C" object then
    // and would leave the copy behind.
    locale_t base = nullptr;
    if (mask != LC_ALL_MASK) {
        base = ::duplocale(::uselocale(nullptr));
        if (!base)
            return;
    }
    m_scoped = ::newlocale(mask, "C", base);
    if (!m_scoped) {
        if (base)
            ::freelocale(base);
        return;
    }
    m_previous = ::uselocale(m_scoped);
}

kyCLocaleScope::~kyCLocaleScope()
{
    if (!m_scoped)
        return;
    ::uselocale(m_previous);
    ::freelocale(m_scoped);
}
