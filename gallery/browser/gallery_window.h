#pragma once
// ZnGalleryWindow: the modal gallery pane in which the user opens one of
// their works or saves the sketch as a work. Its controller sets the mode,
// runs it and reads the chosen path; the data providers report changes
// through the observer interface, which only queues them for the pane's own
// thread.
#include "gallery/browser/gallery_change_queue.h"
#include "gallery/browser/gallery_data_provider_observer.h"
#include "panes/framework/pane.h"

class ZnGalleryWindow : public IGalleryDataProviderObserver, public ZnPane {
public:
    enum Mode { OpenMode = 0, SaveMode = 1 };
    // Results of the modal run.
    enum Result { GoToLocalBrowser = -1, Cancelled = 0, Accepted = 1 };

    ZnGalleryWindow();
    ~ZnGalleryWindow() override;

    // The one pane of the process, made by the pane manager on first request.
    static ZnGalleryWindow* instance();

    void setMode(int mode);
    int mode() const { return m_mode; }
    kyString::IString path() const { return m_path; }

    // Any thread: queues the notice and returns.
    void itemChanged(const kyString::IString& name, int kind) override;
    ZnGalleryChangeQueue& changeQueue() { return m_changeQueue; }

protected:
    // Shows the operation of the mode once the layout exists.
    virtual void applyMode() {}

    int m_mode = SaveMode;
    kyString::IString m_path;

private:
    ZnGalleryChangeQueue m_changeQueue;
};
