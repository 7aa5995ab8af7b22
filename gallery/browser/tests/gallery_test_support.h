#pragma once
// Shared pieces of the gallery tests: a scratch folder, pictures written as
// files, and an observer that records notices and lets a test wait for one.
#include "gallery/browser/gallery_data_provider_observer.h"
#include "paintcore/memory/image/il_image.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

// An opaque picture whose pixels depend on x, y and seed.
ilImageRef testPicture(int width, int height, int seed = 0);
// Written through the program's codecs in the format of the extension.
bool writePicture(const std::string& path, int width, int height, int seed = 0);
// The first pixel word of the image's bottom row.
std::uint32_t firstPixel(ilImage* image);

// Polls the test for at most ten seconds, a safety net for a thread that
// should act at once.
bool eventually(const std::function<bool()>& test);

class RecordingObserver : public IGalleryDataProviderObserver {
public:
    using Notice = std::pair<std::string, int>;
    void itemChanged(const kyString::IString& name, int kind) override;
    std::vector<Notice> notices();
    // Waits (at most ten seconds, a safety net) until the test holds.
    bool waitUntil(const std::function<bool(const std::vector<Notice>&)>& test);
    bool waitFor(const std::string& name, int kind);

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Notice> m_notices;
};
