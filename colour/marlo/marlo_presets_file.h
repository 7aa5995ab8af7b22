#pragma once
// The presets file as the program keeps it: read into the registry once at
// start-up (before the library is first used), written from the registry at
// shutdown and after every edit of the "Custom" set, so that an edit is
// not lost when the program does not end normally. A failed write keeps the
// previous file and is reported.
#include "colour/marlo/marlo_custom_set_observer.h"
#include "foundation/files/filename.h"

#include <functional>

class ZnMarloPresetsFile : public ZnMarloCustomSetObserver {
public:
    // Told the file that could not be written.
    using FailureReporter = std::function<void(const kyOS::Filename& file)>;

    // The folder inside the application-data folder (the program's
    // application folder name).
    explicit ZnMarloPresetsFile(const kyOS::Filename& applicationFolder);

    // False when the file is missing or unreadable; the registry keeps what
    // was read before an error.
    bool load();
    // False, after the reporter was told, when the file could not be written.
    bool save();
    void customSetChanged() override { save(); }

    // The default reporter prints the file's path on standard error.
    void setFailureReporter(FailureReporter reporter) { m_reporter = std::move(reporter); }

private:
    kyOS::Filename m_folder;
    FailureReporter m_reporter;
};
