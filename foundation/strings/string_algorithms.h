#pragma once
// Searches and edits shared by CString and IString, over the standard string
// each of them wraps. Indices and counts use String::npos for "none" and
// "to the end".
#include "foundation/strings/char_class.h"
#include "foundation/strings/string_base.h"

#include <string>
#include <type_traits>

namespace kyString {
namespace textops {

template <typename S>
using Unit = typename S::value_type;

// A unit as the predicates of findIf see it: zero-extended.
template <typename CharT>
int zeroExtended(CharT u)
{
    return static_cast<int>(static_cast<std::make_unsigned_t<CharT>>(u));
}

inline unsigned toIndex(size_t pos) { return pos == std::string::npos ? String::npos : static_cast<unsigned>(pos); }

inline size_t toPos(unsigned index) { return index == String::npos ? std::string::npos : index; }

// An empty receiver or an empty needle is never found.
template <typename S>
unsigned find(const S& text, const S& needle, unsigned pos)
{
    if (text.empty() || needle.empty())
        return String::npos;
    return toIndex(text.find(needle, toPos(pos)));
}

template <typename S>
unsigned rfind(const S& text, const S& needle, unsigned pos)
{
    if (text.empty() || needle.empty())
        return String::npos;
    return toIndex(text.rfind(needle, toPos(pos)));
}

template <typename S>
unsigned findFirstOf(const S& text, const S& set, unsigned pos)
{
    if (text.empty() || set.empty())
        return String::npos;
    return toIndex(text.find_first_of(set, toPos(pos)));
}

template <typename S>
unsigned findLastOf(const S& text, const S& set, unsigned pos)
{
    if (text.empty() || set.empty())
        return String::npos;
    return toIndex(text.find_last_of(set, toPos(pos)));
}

template <typename S>
unsigned findIf(const S& text, bool (*pred)(int), unsigned pos)
{
    for (size_t i = pos; i < text.size(); ++i)
        if (pred(zeroExtended(text[i])))
            return static_cast<unsigned>(i);
    return String::npos;
}

template <typename S>
unsigned rfindIf(const S& text, bool (*pred)(int), unsigned pos)
{
    if (text.empty())
        return String::npos;
    size_t i = pos == String::npos || pos >= text.size() ? text.size() - 1 : pos;
    for (;; --i) {
        if (pred(zeroExtended(text[i])))
            return static_cast<unsigned>(i);
        if (i == 0)
            return String::npos;
    }
}

template <typename S>
void stripLeading(S& text, Unit<S> ch)
{
    size_t n = 0;
    while (n < text.size() && text[n] == ch)
        ++n;
    text.erase(0, n);
}

template <typename S>
void stripTrailing(S& text, Unit<S> ch)
{
    size_t n = text.size();
    while (n > 0 && text[n - 1] == ch)
        --n;
    text.resize(n);
}

template <typename S, typename Pred>
void stripLeadingIf(S& text, Pred pred)
{
    size_t n = 0;
    while (n < text.size() && pred(text[n]))
        ++n;
    text.erase(0, n);
}

template <typename S, typename Pred>
void stripTrailingIf(S& text, Pred pred)
{
    size_t n = text.size();
    while (n > 0 && pred(text[n - 1]))
        --n;
    text.resize(n);
}

// White space as the character classes see it for the unit type.
template <typename S>
void stripLeadingSpace(S& text)
{
    stripLeadingIf(text, [](Unit<S> u) { return isSpace(u); });
}

template <typename S>
void stripTrailingSpace(S& text)
{
    stripTrailingIf(text, [](Unit<S> u) { return isSpace(u); });
}

// Ordinal comparison of the units, unsigned: negative, 0 or positive.
template <typename S>
int compare(const S& a, const S& b)
{
    int r = a.compare(b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

}  // namespace textops
}  // namespace kyString
