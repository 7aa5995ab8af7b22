/*
 * Runs the playback mode end to end: the command line's options are copied into the one settings
 * object, the recording is checked and loaded, then played in a loop and timed. Loading answers
 * with a text that is empty on success, so the same value decides whether to go on and what to
 * print. Nothing touches the canvas until the recording is loaded.
 */
#include "app/application/test_settings.h"

#include "app/startup/startup_options.h"
#include "foundation/core/stopwatch.h"
#include "foundation/files/filename.h"
#include "foundation/xml/xml_value_text.h"
#include "services/actions/action_manager.h"
#include "services/recording/action_recording_io.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool isXml(const kyString::IString& path) { return kyXML::equalsNoCase(kyOS::Filename(path).extension(), u"xml"); }

bool isZip(const kyString::IString& path) { return kyXML::equalsNoCase(kyOS::Filename(path).extension(), u"zip"); }

// Why the file cannot be a recording before any reading, or empty.
std::string fileProblem(const kyString::IString& path)
{
    const std::string file = path.asUTF8();
    struct stat info {};
    // errno is read straight after the call that failed, before another call can change it.
    if (::stat(file.c_str(), &info) != 0)
        return std::strerror(errno);
    // Opening a directory for reading can succeed on Linux, so fopen below would not catch it.
    if (S_ISDIR(info.st_mode))
        return std::strerror(EISDIR);
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (!stream)
        return std::strerror(errno);
    std::fclose(stream);
    // The extension is judged last, so a missing notes.txt is reported as missing rather than as
    // the wrong kind of file.
    if (!isXml(path) && !isZip(path))
        return "not an action recording (.xml or .zip)";
    return std::string();
}

// Loads the recording; else the reason it could not be read.
std::string loadRecording(const kyString::IString& path)
{
    const std::string problem = fileProblem(path);
    if (!problem.empty())
        return problem;
    kyActionRecordingIO& io = kyActionRecordingIO::instance();
    if (io.loadRecording(path))
        return std::string();
    // Every XML load sets the reader's message afresh; an archive may fail
    // before its XML is read, leaving an older message.
    if (!isXml(path))
        return "not a readable recording archive";
    return io.lastError().isEmpty() ? std::string("not a well-formed action recording")
                                    : std::string(io.lastError().asUTF8());
}

}  // namespace

ZnTestSettings& ZnTestSettings::instance()
{
    static ZnTestSettings settings;
    return settings;
}

void ZnTestSettings::takeStartupOptions(const ZnStartupOptions& options)
{
    // Both paths are taken even when empty; the numbers below replace a default only when the
    // option was given.
    recordingPath = options.testRecording;
    saveImagePath = options.testSaveImage;
    if (options.canvasWidth)
        canvasWidth = *options.canvasWidth;
    if (options.canvasHeight)
        canvasHeight = *options.canvasHeight;
    if (options.applicationWidth)
        applicationWidth = *options.applicationWidth;
    if (options.applicationHeight)
        applicationHeight = *options.applicationHeight;
    if (options.loopCount)
        loopCount = static_cast<std::int32_t>(*options.loopCount);
    if (options.playbackSpeed)
        playbackSpeed = static_cast<float>(*options.playbackSpeed);
}

bool ZnTestSettings::playRecording(ZnPlaybackCanvas& canvas)
{
    const std::string problem = loadRecording(recordingPath);
    m_recordingUnreadable = !problem.empty();
    if (m_recordingUnreadable) {
        std::fprintf(stderr, "QuillmarchBrisk: cannot play the test recording \"%s\": %s\n", recordingPath.asUTF8(),
                     problem.c_str());
        std::fflush(stderr);
        return false;
    }
    canvas.setCanvasSize(canvasWidth, canvasHeight);

    kyActionManager& actions = kyActionManager::instance();
    kyActionPlaybackResult result;
    kyOS::Stopwatch watch;
    watch.start();
    // Stays false when the loop count is zero or less, so nothing is saved then.
    bool played = false;
    for (int loop = 0; loop < loopCount; ++loop) {
        actions.setPlaybackSpeed(playbackSpeed);
        played = actions.play(result);
    }
    if (played && !saveImagePath.isEmpty())
        canvas.saveDocumentAs(saveImagePath);
    // The watch starts after loading and is still running here, so the time covers the plays and
    // the saving of the image.
    std::printf("\nElipseTime=%f\n", watch.elapsed());
    std::fflush(stdout);
    return saveImagePath.isEmpty();
}
