/*
 * Creates one shared "C" locale on first use, installs it per thread, and changes nothing if
 * creation fails.
 */
#include "fileformats/tiff/c_numbers.h"

namespace {

locale_t cLocale()
{
    static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
    return locale;
}

}  // namespace

CNumbersOnThisThread::CNumbersOnThisThread() : m_previous(cLocale() ? ::uselocale(cLocale()) : locale_t(0)) {}

CNumbersOnThisThread::~CNumbersOnThisThread()
{
    if (m_previous)
        ::uselocale(m_previous);
}
