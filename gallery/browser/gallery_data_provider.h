#pragma once
// ZnGalleryDataProvider: the model behind the gallery pane for the works of
// one drive. It keeps the works' cache entries and the format table, and a
// loader thread fills each entry with a reduced picture and the document's
// numbers, newest work first, telling its observers as it goes.
#include "foundation/threads/thread_condition.h"
#include "foundation/threads/thread_mutex.h"
#include "gallery/browser/gallery_data_provider_observer.h"
#include "gallery/browser/gallery_thumbnail.h"
#include "services/cloud/gallery_item_info.h"

#include <list>
#include <map>
#include <set>
#include <vector>

namespace kyThread {
class Thread;
}

class ZnGalleryDataProvider {
public:
    ZnGalleryDataProvider();
    virtual ~ZnGalleryDataProvider();
    ZnGalleryDataProvider(const ZnGalleryDataProvider&) = delete;
    ZnGalleryDataProvider& operator=(const ZnGalleryDataProvider&) = delete;

    virtual bool isAvailable() { return true; }
    virtual void refresh() {}
    // Starts the loader; a loader that cannot be started counts as stopped.
    virtual void start();
    // Returns once the loader has left its loop; pending is empty then.
    virtual void stop();
    // 0 usable, 1 not valid, 2 a work of that name exists.
    virtual int checkName(const kyString::IString& name) = 0;
    virtual kyString::IString pathForName(const kyString::IString& name) = 0;
    virtual bool deleteFile(const kyString::IString& name) = 0;
    virtual void reloadFormatList() {}
    // The flat picture of the work, or null.
    virtual ilImageRef loadImage(const kyString::IString& name);
    // The reduced picture the loader is about to cache.
    virtual void thumbnailLoaded(ilImage*, const kyString::IString&) {}

    ZnGalleryFormatTable formats();
    std::vector<kyString::IString> formatKeys();
    // A copy of the entry: its picture is copied too, since paint-core
    // images count their references without a lock.
    bool thumbnailFor(const kyString::IString& name, ZnGalleryThumbnail& out);
    // Every cached name, newest order date first.
    std::vector<kyString::IString> sortedNames();
    // Empties the cache and forgets the order dates of its names.
    void clearCache();
    void addObserver(IGalleryDataProviderObserver* observer);

    // The drive's change notice; provider is the notice's context.
    static void onServiceChange(const kyString::IString& name, const ZnGalleryItemInfo& info, int kind, void* provider);

    // For tests and the pane: the names still to be loaded, in queue order.
    std::vector<kyString::IString> pendingNames();
    bool isLoaderRunning();

protected:
    void notifyObservers(const kyString::IString& name, int kind);
    // Starts a loader unless one runs; true when it started one.
    bool startLoader();
    void stopLoader();
    bool stopRequested();

    ZnGalleryFormatTable m_formatTable;
    std::vector<kyString::IString> m_formatKeyList;

private:
    static void loaderMain(void* provider);
    void runLoader();
    // One pass over a sorted snapshot of pending; false once stop is asked.
    bool loadPass();
    enum class Load { done, unreadable, stopped };
    Load loadThumbnail(const kyString::IString& name, ZnGalleryThumbnail& entry);
    void store(const kyString::IString& name, ZnGalleryThumbnail& loaded);
    void pause();
    void wakeLoader();
    bool readDocumentNumbers(const kyString::IString& name, ZnGalleryItemInfo& info);
    void handleChange(const kyString::IString& name, const ZnGalleryItemInfo& info, int kind);
    void removePending(const kyString::IString& name);

    std::list<kyString::IString> m_pending;
    std::map<kyString::IString, ZnGalleryThumbnail> m_thumbnails;
    std::set<IGalleryDataProviderObserver*> m_observers;
    kyThread::Mutex m_lock;
    // Wakes the loader's pause when stop is asked or a name is queued;
    // m_wakeRequested, guarded by its mutex, keeps a wake that came during
    // a pass.
    kyThread::Condition m_wake;
    bool m_wakeRequested = false;
    kyThread::Thread* m_loader = nullptr;
    bool m_stopRequested = false;
    bool m_loaderRunning = false;
    // A started thread that nobody has joined yet.
    bool m_loaderJoinable = false;
};
