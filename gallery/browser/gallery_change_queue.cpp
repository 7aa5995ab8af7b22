/*
 * Guards one vector with one mutex held for the whole of each call, so appending and taking cannot
 * interleave.
 */
#include "gallery/browser/gallery_change_queue.h"

void ZnGalleryChangeQueue::append(const kyString::IString& name, int kind)
{
    kyThread::MutexLock held(&m_mutex, true);
    held.lock();
    m_changes.emplace_back(name, kind);
}

std::vector<ZnGalleryChangeQueue::Change> ZnGalleryChangeQueue::takeAll()
{
    kyThread::MutexLock held(&m_mutex, true);
    held.lock();
    std::vector<Change> taken;
    // Swapping with an empty vector hands over everything and leaves the queue empty.
    taken.swap(m_changes);
    return taken;
}

void ZnGalleryChangeQueue::clear() { takeAll(); }

bool ZnGalleryChangeQueue::empty()
{
    kyThread::MutexLock held(&m_mutex, true);
    held.lock();
    return m_changes.empty();
}
