#include "app/application/test_settings.h"

#include "app/startup/startup_options.h"
#include "foundation/core/stopwatch.h"
#include "services/actions/action_manager.h"
#include "services/recording/action_recording_io.h"

#include <cstdio>

ZnTestSettings& ZnTestSettings::instance()
{
    static ZnTestSettings settings;
    return settings;
}

void ZnTestSettings::takeStartupOptions(const ZnStartupOptions& options)
{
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
    canvas.setCanvasSize(canvasWidth, canvasHeight);
    if (!kyActionRecordingIO::instance().loadRecording(recordingPath))
        return saveImagePath.isEmpty();

    kyActionManager& actions = kyActionManager::instance();
    kyActionPlaybackResult result;
    kyOS::Stopwatch watch;
    watch.start();
    bool played = false;
    for (int loop = 0; loop < loopCount; ++loop) {
        actions.setPlaybackSpeed(playbackSpeed);
        played = actions.play(result);
    }
    if (played && !saveImagePath.isEmpty())
        canvas.saveDocumentAs(saveImagePath);
    std::printf("\nElipseTime=%f\n", watch.elapsed());
    std::fflush(stdout);
    return saveImagePath.isEmpty();
}
