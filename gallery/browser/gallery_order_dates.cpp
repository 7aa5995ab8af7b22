/*
 * Keeps one map from work name to order date for the whole process. Each public function locks the
 * store for its full length, and the shared helper lookUp relies on that.
 */
#include "gallery/browser/gallery_order_dates.h"

#include "foundation/threads/thread_mutex.h"
#include "services/cloud/gallery_item_info.h"

#include <algorithm>
#include <map>

namespace galleryOrderDates {
namespace {

struct Store {
    kyThread::Mutex lock;
    std::map<kyString::IString, kyDate> dates;
};

// Lives to the end of the process: loader threads may still ask at exit.
Store& store()
{
    static Store* shared = new Store;
    return *shared;
}

// Takes no lock: the caller must hold s.lock. It uses find, not the index operator, so asking
// about an undated name does not add it.
kyDate lookUp(Store& s, const kyString::IString& name)
{
    const auto found = s.dates.find(name);
    return found == s.dates.end() ? emptyGalleryDate() : found->second;
}

}  // namespace

void apply(const kyString::IString& name, const kyDate& date, int kind)
{
    Store& s = store();
    kyThread::MutexLock held(&s.lock, true);
    held.lock();
    const auto found = s.dates.find(name);
    if (kind == 0 && found == s.dates.end())
        s.dates.emplace(name, date);
    else if (kind == 1 && found != s.dates.end())
        found->second = date;
    else if (kind == 2 && found != s.dates.end())
        s.dates.erase(found);
}

kyDate dateOf(const kyString::IString& name)
{
    Store& s = store();
    kyThread::MutexLock held(&s.lock, true);
    held.lock();
    return lookUp(s, name);
}

bool has(const kyString::IString& name)
{
    Store& s = store();
    kyThread::MutexLock held(&s.lock, true);
    held.lock();
    return s.dates.count(name) != 0;
}

void forget(const std::vector<kyString::IString>& names)
{
    Store& s = store();
    kyThread::MutexLock held(&s.lock, true);
    held.lock();
    for (const auto& name : names)
        s.dates.erase(name);
}

bool newerThan(const kyString::IString& a, const kyString::IString& b)
{
    Store& s = store();
    kyThread::MutexLock held(&s.lock, true);
    held.lock();
    // Both dates are read in one hold of the lock, so they belong to the same moment.
    return lookUp(s, a) > lookUp(s, b);
}

void sortNewestFirst(std::vector<kyString::IString>& names)
{
    Store& s = store();
    kyThread::MutexLock held(&s.lock, true);
    held.lock();
    // The lock is held for the whole sort: a date changing midway would make the comparison
    // inconsistent, which std::stable_sort does not allow. Names with equal dates keep their
    // incoming order. The comparison calls lookUp directly because newerThan would lock again.
    std::stable_sort(names.begin(), names.end(), [&s](const kyString::IString& a, const kyString::IString& b) {
        return lookUp(s, a) > lookUp(s, b);
    });
}

}  // namespace galleryOrderDates
