#pragma once
// The order dates of every gallery item of the process, shared by all
// providers under a lock of their own: the gallery shows the newest first.
#include "foundation/strings/istring.h"
#include "services/values/date.h"

#include <vector>

namespace galleryOrderDates {

// Kind 0 adds the date unless the name has one, 1 replaces an existing
// date, 2 forgets the name; other kinds change nothing.
void apply(const kyString::IString& name, const kyDate& date, int kind);
// The name's date, or the empty date.
kyDate dateOf(const kyString::IString& name);
bool has(const kyString::IString& name);
// Forgets the dates of these names only.
void forget(const std::vector<kyString::IString>& names);
// True when a's date is later than b's: undated names sort after dated ones.
bool newerThan(const kyString::IString& a, const kyString::IString& b);
// Stable sort of names, newest first.
void sortNewestFirst(std::vector<kyString::IString>& names);

}  // namespace galleryOrderDates
