#pragma once
// A cloud drive over a local folder for the gallery tests: its works are the
// PNG and TIFF files of the folder, named by full path; a watcher thread
// reads inotify and reports additions, changes and removals. Thumbnails live
// in the folder's ".thumbs" sub-folder.
#include "services/cloud/cloud_service.h"

#include <atomic>
#include <set>
#include <string>
#include <thread>

class FolderCloudService : public ZnCloudService {
public:
    explicit FolderCloudService(const std::string& folder);
    ~FolderCloudService() override;

    bool isSupported() override { return true; }
    bool isAvailable() override { return available; }
    std::vector<kyString::IString> listFormats(ZnGalleryFormatTable& table) override;
    void watchChanges(ChangeCallback callback, void* context) override;
    void stopWatching() override;
    int checkName(const kyString::IString& name) override;
    kyString::IString pathForName(const kyString::IString& name) override;
    bool deleteFile(const kyString::IString& name) override;
    bool thumbnailPath(const kyString::IString& name, kyString::IString& path) override;
    bool isThumbnailCurrent(const kyString::IString& name, const kyString::IString& path) override;
    void thumbnailWritten(const kyString::IString& path) override;

    std::string folder;
    bool available = true;
    bool refuseDeletes = false;
    std::atomic<int> thumbnailsWritten{0};

private:
    void watch();
    void report(const std::string& path, int kind);

    ChangeCallback m_callback = nullptr;
    void* m_context = nullptr;
    int m_inotify = -1;
    int m_stopEvent = -1;
    std::thread m_watcher;
    // Watcher thread only: the works reported as present.
    std::set<std::string> m_known;
};
