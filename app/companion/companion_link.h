#pragma once
// ZnCompanionLink: hands a copy of the current image to the companion
// drawing program QuillmarchDraftwell. It finds the program (beside the
// painting program or through its registry entry), names TIFF copies in a
// private temporary folder of its own, starts the program with a copy, and
// removes the folder at the end of the run.
#include "foundation/strings/istring.h"

#include <string>
#include <vector>

class ZnCompanionLink {
public:
    static ZnCompanionLink& instance();

    // A folder made for this run with mkdtemp inside the runtime folder, or
    // empty when none can be made.
    kyString::IString temporaryFolder();
    // <folder>/<uuid>.aicd_dcia.<base name, or "_" when untitled>.tiff
    kyString::IString makeTemporaryCopyPath(const kyString::IString& documentPath);
    // Deletes the folder with everything in it, following no link.
    bool removeTemporaryCopies();

    bool findCompanion(kyString::IString& path);
    kyString::IString companionPath();
    bool isCompanionInstalled();

    // 0 when the companion was started (after which the caller waits five
    // seconds on the program clock for it to come up), -1 otherwise.
    int launch(const kyString::IString& filePath);
    // Detached: 0 when started, -1 on error; otherwise the exit code or -1.
    static int runProcess(const std::vector<kyString::IString>& arguments, bool detached);

private:
    kyString::IString m_folder;
};

// The largest version name in [4.0, 100.0), or empty.
kyString::IString newestCompanionVersion(const std::vector<kyString::IString>& names);
