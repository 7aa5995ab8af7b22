#pragma once
// What the gallery file browser needs of the gallery window: run it
// modally for opening or saving and read the path it ended with. The
// gallery installs a provider of its window controller at start-up; the
// window is made only when a browse first needs it.
#include "foundation/strings/istring.h"

class ZnSaveOptionController;

class ZnGalleryWindowPort {
public:
    // Modal results of the runs.
    static constexpr int kResultOk = 1;
    static constexpr int kResultCancel = 0;
    static constexpr int kResultUseLocal = -1;

    virtual ~ZnGalleryWindowPort() = default;
    virtual int runOpen() = 0;
    // The name proposed and the options of the chosen format.
    virtual int runSave(const kyString::IString& name, ZnSaveOptionController* options) = 0;
    // The path the last run ended with.
    virtual kyString::IString selectedPath() = 0;

    using Provider = ZnGalleryWindowPort* (*)();
    // Null removes the provider.
    static void setProvider(Provider provider);
    // Null while no gallery is installed.
    static ZnGalleryWindowPort* window();
};
