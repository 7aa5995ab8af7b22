/*
 * Keeps a cache of works and runs one loader thread that fills it. A notice of a new or changed
 * work queues its name in m_pending and wakes the loader, which sorts a copy of the queue, reads
 * each work without holding m_lock, stores the result and tells the observers. m_lock guards the
 * cache, the queue, the observers and the two run flags. It may be taken while m_wake's mutex is
 * held, as pause does, so m_wake's mutex must not be taken while m_lock is held.
 */
#include "gallery/browser/gallery_data_provider.h"

#include "fileformats/document/image_file_info.h"
#include "fileformats/manager/image_file_manager.h"
#include "foundation/files/filename.h"
#include "foundation/threads/thread.h"
#include "gallery/browser/fit_image_to_box.h"
#include "gallery/browser/gallery_order_dates.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <algorithm>

namespace {

// Pictures above this many pixels are cached reduced to 256 x 256.
const int kThumbnailPixels = 65536;
const int kThumbnailBox = 256;

// A copy of the picture that shares nothing with the cached one.
ilImageRef copyOf(ilImage* image)
{
    // A work whose picture is not loaded yet gives a null copy, which is not an error.
    if (!image)
        return ilImageRef();
    const int w = image->getWidth();
    const int h = image->getHeight();
    ilImageRef copy(new ilMBMemoryImg(ilSize(w, h, 1, 4), ilUInt8, ilInterleaved));
    copy->copyRegion(0, 0, 0, w, h, 1, image, 0, 0, 0, nullptr, 1);
    return copy;
}

}  // namespace

ZnGalleryDataProvider::ZnGalleryDataProvider() : m_lock(true) {}

ZnGalleryDataProvider::~ZnGalleryDataProvider()
{
    // The loader works on this object, so it is joined before the members go. A subclass that
    // overrides loadImage or thumbnailLoaded must stop it in its own destructor, because its part
    // is already gone here.
    stopLoader();
    delete m_loader;
}

// m_loader and m_loaderJoinable are used without the lock, so starting and stopping must not
// overlap on two threads.
bool ZnGalleryDataProvider::startLoader()
{
    {
        kyThread::MutexLock held(&m_lock, true);
        held.lock();
        if (m_loaderRunning)
            return false;
    }
    // The previous run has left its loop (stop joined it); a thread object
    // runs once, so each start makes a new one.
    if (m_loaderJoinable) {
        m_loader->wait();
        m_loaderJoinable = false;
    }
    delete m_loader;
    m_loader = new kyThread::Thread(&ZnGalleryDataProvider::loaderMain, this);
    {
        kyThread::MutexLock held(&m_lock, true);
        held.lock();
        // Reset before the thread starts: a stop flag left from the last run would end the new
        // loop at once. Names queued while no loader ran are dropped.
        m_stopRequested = false;
        m_pending.clear();
        m_loaderRunning = true;
    }
    if (m_loader->start().code() != 0) {
        // No loader will ever clear the flag: stop must not wait for one.
        kyThread::MutexLock held(&m_lock, true);
        held.lock();
        m_loaderRunning = false;
        return false;
    }
    m_loaderJoinable = true;
    return true;
}

void ZnGalleryDataProvider::start() { startLoader(); }

void ZnGalleryDataProvider::stopLoader()
{
    {
        kyThread::MutexLock held(&m_lock, true);
        held.lock();
        // Raised before the wake, so that the woken loader finds it.
        m_stopRequested = true;
    }
    wakeLoader();
    if (m_loaderJoinable) {
        // Waits without m_lock, which the loader needs in order to finish. An observer called on
        // the loader thread must not stop the loader, as it would wait for itself.
        m_loader->wait();
        m_loaderJoinable = false;
    }
}

void ZnGalleryDataProvider::stop() { stopLoader(); }

bool ZnGalleryDataProvider::stopRequested()
{
    kyThread::MutexLock held(&m_lock, true);
    held.lock();
    return m_stopRequested;
}

bool ZnGalleryDataProvider::isLoaderRunning()
{
    kyThread::MutexLock held(&m_lock, true);
    held.lock();
    return m_loaderRunning;
}

std::vector<kyString::IString> ZnGalleryDataProvider::pendingNames()
{
    kyThread::MutexLock held(&m_lock, true);
    held.lock();
    return std::vector<kyString::IString>(m_pending.begin(), m_pending.end());
}

void ZnGalleryDataProvider::loaderMain(void* provider) { static_cast<ZnGalleryDataProvider*>(provider)->runLoader(); }

void ZnGalleryDataProvider::runLoader()
{
    while (!stopRequested()) {
        if (!loadPass())
            break;
        pause();
    }
    kyThread::MutexLock held(&m_lock, true);
    held.lock();
    // Both change in one hold of the lock, so the loader is not reported as stopped while names of
    // its run are still listed.
    m_pending.clear();
    m_loaderRunning = false;
}

void ZnGalleryDataProvider::pause()
{
    kyThread::MutexLock held(&m_wake.mutexOf(), true);
    held.lock();
    // A wake that came during the pass skips the wait. A timeout or an early return just leads to
    // another pass, so the wait needs no loop around it.
    if (!m_wakeRequested && !stopRequested())
        m_wake.wait(kyUtil::TimeValue(0, 100000));
    m_wakeRequested = false;
}

void ZnGalleryDataProvider::wakeLoader()
{
    kyThread::MutexLock held(&m_wake.mutexOf(), true);
    held.lock();
    m_wakeRequested = true;
    m_wake.broadcast();
}

bool ZnGalleryDataProvider::loadPass()
{
    // Names queued during this pass are not in the copy and wait for the next pass, however new
    // they are.
    std::vector<kyString::IString> snapshot = pendingNames();
    galleryOrderDates::sortNewestFirst(snapshot);
    for (const auto& name : snapshot) {
        if (stopRequested())
            return false;
        ZnGalleryThumbnail loaded;
        {
            kyThread::MutexLock held(&m_lock, true);
            held.lock();
            const auto found = m_thumbnails.find(name);
            if (found == m_thumbnails.end())
                continue;
            // Starts from the cached info because the document supplies just the layer count,
            // width and height, while store writes back the whole struct.
            loaded.info = found->second.info;
        }
        const Load result = loadThumbnail(name, loaded);
        if (result == Load::stopped || stopRequested())
            return false;
        if (result == Load::unreadable) {
            // Tried again only when the drive reports a change of the work.
            removePending(name);
            continue;
        }
        // The hook has to come before store, which gives up the loader's reference.
        if (loaded.image)
            thumbnailLoaded(loaded.image.get(), name);
        // Stored before the observers are told, so one that calls thumbnailFor at once finds the
        // new entry.
        store(name, loaded);
        notifyObservers(name, 1);
        removePending(name);
    }
    return true;
}

void ZnGalleryDataProvider::store(const kyString::IString& name, ZnGalleryThumbnail& loaded)
{
    kyThread::MutexLock held(&m_lock, true);
    held.lock();
    const auto found = m_thumbnails.find(name);
    // The entry may have been removed during the load; the result is then dropped and the work
    // does not come back.
    if (found != m_thumbnails.end()) {
        if (loaded.image)
            found->second.image = loaded.image;
        found->second.info = loaded.info;
    }
    // The picture's count changes only under the lock.
    loaded.image = ilImageRef();
}

ZnGalleryDataProvider::Load ZnGalleryDataProvider::loadThumbnail(const kyString::IString& name,
                                                                 ZnGalleryThumbnail& entry)
{
    // A read that fails once stop has been asked counts as stopped, not as an unreadable work.
    if (!readDocumentNumbers(name, entry.info))
        return stopRequested() ? Load::stopped : Load::unreadable;
    if (stopRequested())
        return Load::stopped;
    ilImageRef image = loadImage(name);
    // A work with numbers but no picture is still done: the numbers are stored and the observers
    // told.
    if (!image)
        return Load::done;
    // Widened before multiplying: 50000 x 50000 pixels would overflow an int.
    const long long pixels = (long long)image->getWidth() * image->getHeight();
    // The limit is on the pixel count, not the sides: 1024 x 64 is exactly 65536 and is kept as it
    // is, while 257 x 256 is 65792 and is reduced.
    entry.image = pixels <= kThumbnailPixels ? image : fitImageToBox(image.get(), kThumbnailBox);
    return Load::done;
}

bool ZnGalleryDataProvider::readDocumentNumbers(const kyString::IString& name, ZnGalleryItemInfo& info)
{
    kyImageFileInfo document;
    if (!kyImageFileManager::get().readDocumentInfo(kyOS::Filename(name), &document))
        return false;
    info.layerCount = document.layerCount;
    info.width = document.width;
    info.height = document.height;
    return true;
}

ilImageRef ZnGalleryDataProvider::loadImage(const kyString::IString& name)
{
    std::string format;
    return kyImageFileManager::get().readFlatImage(kyOS::Filename(name), format, nullptr);
}

void ZnGalleryDataProvider::removePending(const kyString::IString& name)
{
    kyThread::MutexLock held(&m_lock, true);
    held.lock();
    // Removes one occurrence. If the work changed again while it was loading, its second entry
    // stays queued and the next pass reads it anew.
    const auto found = std::find(m_pending.begin(), m_pending.end(), name);
    if (found != m_pending.end())
        m_pending.erase(found);
}

ZnGalleryFormatTable ZnGalleryDataProvider::formats() { return m_formatTable; }

std::vector<kyString::IString> ZnGalleryDataProvider::formatKeys() { return m_formatKeyList; }

bool ZnGalleryDataProvider::thumbnailFor(const kyString::IString& name, ZnGalleryThumbnail& out)
{
    kyThread::MutexLock held(&m_lock, true);
    held.lock();
    const auto found = m_thumbnails.find(name);
    if (found == m_thumbnails.end())
        return false;
    // Copied under the lock, so the loader cannot replace the picture midway. True with a null
    // picture means known but not loaded.
    out.image = copyOf(found->second.image.get());
    out.info = found->second.info;
    return true;
}

std::vector<kyString::IString> ZnGalleryDataProvider::sortedNames()
{
    std::vector<kyString::IString> names;
    {
        kyThread::MutexLock held(&m_lock, true);
        held.lock();
        for (const auto& entry : m_thumbnails)
            names.push_back(entry.first);
    }
    // Sorted after m_lock is released: the order dates have their own lock, and in this class the
    // two are not held together.
    galleryOrderDates::sortNewestFirst(names);
    return names;
}

void ZnGalleryDataProvider::clearCache()
{
    std::vector<kyString::IString> names;
    {
        kyThread::MutexLock held(&m_lock, true);
        held.lock();
        for (const auto& entry : m_thumbnails)
            names.push_back(entry.first);
        // The queue is left alone and observers are not told; the loader passes over queued names
        // that have no entry.
        m_thumbnails.clear();
    }
    // Other providers' works keep their dates.
    galleryOrderDates::forget(names);
}

void ZnGalleryDataProvider::addObserver(IGalleryDataProviderObserver* observer)
{
    kyThread::MutexLock held(&m_lock, true);
    held.lock();
    // A set, so adding an observer twice still brings one call per change. Nothing here removes an
    // observer, so it must outlive the provider's notices.
    m_observers.insert(observer);
}

void ZnGalleryDataProvider::notifyObservers(const kyString::IString& name, int kind)
{
    // The calls are made from a copy, outside the lock, so an observer may call back into the
    // provider.
    std::set<IGalleryDataProviderObserver*> observers;
    {
        kyThread::MutexLock held(&m_lock, true);
        held.lock();
        observers = m_observers;
    }
    for (auto* observer : observers)
        observer->itemChanged(name, kind);
}

void ZnGalleryDataProvider::onServiceChange(const kyString::IString& name, const ZnGalleryItemInfo& info, int kind,
                                            void* provider)
{
    static_cast<ZnGalleryDataProvider*>(provider)->handleChange(name, info, kind);
}

void ZnGalleryDataProvider::handleChange(const kyString::IString& name, const ZnGalleryItemInfo& info, int kind)
{
    // The date goes in first, so the loader's next sort already knows it when the name is queued.
    galleryOrderDates::apply(name, info.orderDate, kind);
    switch (kind) {
    case 0: {
        {
            kyThread::MutexLock held(&m_lock, true);
            held.lock();
            // A name that is already cached keeps its entry and info, but is queued for loading
            // again.
            if (!m_thumbnails.count(name))
                m_thumbnails.emplace(name, ZnGalleryThumbnail{ilImageRef(), info});
            m_pending.push_back(name);
        }
        wakeLoader();
        notifyObservers(name, 0);
        break;
    }
    case 1: {
        {
            kyThread::MutexLock held(&m_lock, true);
            held.lock();
            const auto found = m_thumbnails.find(name);
            if (found != m_thumbnails.end()) {
                // The old picture goes at once. Observers hear of the change from loadPass, after
                // the new data is stored, and not at all if the work cannot be read.
                found->second.image = ilImageRef();
                found->second.info = info;
            }
            m_pending.push_back(name);
        }
        wakeLoader();
        break;
    }
    case 2: {
        bool erased = false;
        {
            kyThread::MutexLock held(&m_lock, true);
            held.lock();
            const auto found = std::find(m_pending.begin(), m_pending.end(), name);
            if (found != m_pending.end())
                m_pending.erase(found);
            erased = m_thumbnails.erase(name) != 0;
        }
        // Removing a name that was not cached tells nobody.
        if (erased)
            notifyObservers(name, 2);
        break;
    }
    default:
        notifyObservers(name, kind);
        break;
    }
}
