/*
 * Hands image work to a separate bridge program and exchanges data with it through temporary
 * files. The size, open and save calls each fill a request record, reserve a response name and go
 * through RunBridge, which writes the request, starts the process, waits for it and reads the
 * response. Pixels travel in a raw file beside the records, and the open and save paths convert
 * between that file's colour layout and the paint core's. The program path and the time limit come
 * from the shared settings.
 */
#include "fileformats/bridge/bridge_client.h"

#include "fileformats/bridge/bridge_pixel_file.h"
#include "foundation/core/program_clock.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/module_paths.h"
#include "foundation/files/temp_files.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/smart/smart_image.h"
#include "platform/gdiplus/pixel_words.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

extern char** environ;

namespace {

// Decoded pixels are copied in bands to bound the memory: at the widest side, 30000, a band takes
// 30000 x 256 x 4 bytes, about 31 MB, while the largest picture allowed would take about 164 MB at
// once.
constexpr int kBandRows = 256;
constexpr std::int64_t kPollMilliseconds = 5;

std::string newTempName() { return std::string(kyOS::makeTempFilename(u"tmp", u"QMP").path().asUTF8()); }

void removeFile(const std::string& path)
{
    if (!path.empty())
        ::unlink(path.c_str());
}

// The result of bridgeFieldText can be ignored, because a field without a terminator leaves the
// text empty and an empty text matches neither name.
bool isSaveCommand(const char16_t* command)
{
    std::u16string text;
    bridgeFieldText(command, BridgeRecord::kNameUnits, text);
    return bridgeNameEquals(text, u"SaveToFile") || bridgeNameEquals(text, u"SaveToClipboard");
}

// Starts the bridge in a process group of its own; 0 when it did not start.
pid_t startBridge(const std::string& program, const std::string& requestPath)
{
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // With group 0 the child leads a new group whose id is its own pid. waitForBridge relies on
    // this to kill the bridge and its helpers without hitting the painting program.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    // The argument array takes writable char pointers, so the strings are copied into locals that
    // outlive the spawn call.
    std::string programArgument = program, fileSwitch = "/file", request = requestPath;
    char* arguments[] = {&programArgument[0], &fileSwitch[0], &request[0], nullptr};
    pid_t child = 0;
    const int error = ::posix_spawn(&child, program.c_str(), nullptr, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    return error == 0 ? child : 0;
}

// Waits for the bridge until the time limit on the program clock; a bridge
// still running then is killed with its whole group.
bool waitForBridge(pid_t child)
{
    const kyOS::ClockNanoseconds deadline = kyOS::clockDeadlineAfter(bridgeClientSettings().timeoutMilliseconds);
    for (;;) {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the bridge still runs. Once it has ended, the exit
        // status is not looked at; RunBridge judges by the response record.
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child)
            return true;
        // An interrupted call is tried again after the sleep below; another error, such as no such
        // child, ends the wait.
        if (done < 0 && errno != EINTR)
            return false;
        const kyOS::ClockNanoseconds now = kyOS::clockNow();
        // The negative pid addresses the whole process group. The blocking waitpid after it
        // collects the killed child, which would otherwise stay behind as a zombie.
        if (now >= deadline) {
            ::kill(-child, SIGKILL);
            ::waitpid(child, &status, 0);
            return false;
        }
        // Sleeps 5 ms at a time but not past the deadline, so the limit is not overrun by a whole
        // poll step.
        kyOS::clockSleepUntil(std::min(deadline, now + kPollMilliseconds * kyOS::nanosecondsPerMillisecond));
    }
}

}  // namespace

bool bridgeSizeWithinLimits(std::int64_t width, std::int64_t height)
{
    // The sides are tested first, so the product is at most 30000 x 30000 = 900000000 and cannot
    // overflow. 8000 x 5120 is exactly 40960000 pixels and passes; 8000 x 5121 does not.
    return width >= 1 && height >= 1 && width <= kBridgeMaxSide && height <= kBridgeMaxSide &&
           width * height <= kBridgeMaxPixels;
}

BridgeClientSettings& bridgeClientSettings()
{
    static BridgeClientSettings settings;
    return settings;
}

std::string GetBridgePath()
{
    const std::string& configured = bridgeClientSettings().program;
    if (!configured.empty())
        return configured;
    std::string folder(kyOS::ModulePaths::instance().programDirectory().asUTF8());
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + "QuillmarchBridge";
}

bool RunBridge(const BridgeRecord& request, BridgeRecord& response)
{
    const std::string program = GetBridgePath();
    // Tested before a temporary name is reserved, so an absent bridge leaves nothing to remove.
    if (::access(program.c_str(), X_OK) != 0)
        return false;
    const std::string requestPath = newTempName();
    if (requestPath.empty())
        return false;
    if (!WriteBridgeRecord(request, requestPath)) {
        removeFile(requestPath);
        return false;
    }
    const pid_t child = startBridge(program, requestPath);
    // A failed start gives 0, which must not reach waitpid: there 0 means a child of the caller's
    // own process group.
    bool ok = child > 0 && waitForBridge(child);
    std::u16string responsePath;
    // The response is read from the path named in the request, so the caller must have set it and
    // removes that file itself.
    ok = ok && bridgeFieldText(request.responsePath, responsePath) &&
         ReadBridgeRecord(bridgeUtf8(responsePath), response);
    // A save returns no pixels to check, so the echoed size and channels are the evidence that the
    // bridge took the request as meant. Other answers are checked by the callers.
    if (ok && isSaveCommand(request.command))
        ok = response.header.width == request.header.width && response.header.height == request.header.height &&
             response.header.channels == request.header.channels;
    removeFile(requestPath);
    return ok;
}

bool BridgeGetSize(const std::u16string& imagePath, int& width, int& height)
{
    BridgeRecord request, response;
    request.clear();
    response.clear();
    const std::string responsePath = newTempName();
    bool ok = !responsePath.empty() && request.setCommand(u"GetSize") && request.setImagePath(imagePath) &&
              request.setResponsePath(bridgeUtf16(responsePath)) && RunBridge(request, response);
    removeFile(responsePath);
    // The outputs are written only after the answer has passed these checks; on failure the
    // caller's values stay as they were.
    ok = ok && response.header.channels == 4 && bridgeSizeWithinLimits(response.header.width, response.header.height);
    if (ok) {
        width = response.header.width;
        height = response.header.height;
    }
    return ok;
}

// The returned image belongs to the caller. The caller's header is overwritten only on success.
ilImage* BridgeOpenFromFile(const std::u16string& imagePath, const std::u16string&, BridgeImageHeader* header)
{
    BridgeRecord request, response;
    request.clear();
    response.clear();
    if (header)
        request.header = *header;
    const std::string responsePath = newTempName();
    bool ok = !responsePath.empty() && request.setCommand(u"OpenFromFile") && request.setImagePath(imagePath) &&
              request.setResponsePath(bridgeUtf16(responsePath)) && RunBridge(request, response);
    removeFile(responsePath);
    if (!ok)
        return nullptr;
    const std::int64_t width = response.header.width, height = response.header.height;
    std::u16string pixelPath;
    if (response.header.channels != 4 || !bridgeSizeWithinLimits(width, height) ||
        !bridgeFieldText(response.pixelPath, pixelPath))
        return nullptr;

    // A decoded PNG arrives premultiplied, every other format with straight
    // colour, which the paint core's words are not.
    std::u16string formatName;
    // A format field without a terminator counts as straight colour too.
    const bool straight = !bridgeFieldText(response.format, formatName) || !bridgeNameEquals(formatName, u"PNG");
    BridgePixelFile pixels;
    // The file must hold exactly four bytes a pixel: 640 x 480 needs 1228800 bytes. The size
    // limits checked above keep this product small.
    if (!pixels.openAnswer(bridgeUtf8(pixelPath), std::uint64_t(width * height * 4)))
        return nullptr;
    const std::uint32_t transparent = 0;
    auto* paged = new ilSmartImage(ilPixel(ilUInt8, 4, &transparent));
    ilMBMemoryImg band(ilSize(int(width), kBandRows, 1, 4), ilUInt8, ilInterleaved);
    auto* bandWords = static_cast<std::uint32_t*>(band.getBuffer());
    for (int y = 0; ok && y < height; y += kBandRows) {
        // The last band may be shorter: a height of 600 is read as 256, 256 and 88 rows.
        const int rows = int(std::min<std::int64_t>(kBandRows, height - y));
        const std::size_t count = std::size_t(width) * std::size_t(rows);
        ok = bandWords && pixels.read(bandWords, count * 4);
        if (ok) {
            if (straight)
                Gdiplus::premultiplyWords(bandWords, bandWords, count);
            Gdiplus::swapRedBlue(bandWords, count);
            ok = paged->copyTile(0, y, 0, int(width), rows, 1, &band, 0, 0, 0, nullptr, 1) == 0;
        }
    }
    // Runs after a failed read as well, so an accepted pixel file does not stay in the temporary
    // folder.
    pixels.closeAndDelete();
    if (!ok) {
        delete paged;
        return nullptr;
    }
    // Set after the last band, when the box from 0, 0 to the full width and height has been
    // filled.
    paged->setValidBox(ilTile(0, 0, 0, int(width), int(height), 1), true);
    if (header)
        *header = response.header;
    return paged;
}

bool BridgeSaveToFile(ilImage* image, const std::u16string& imagePath, const std::u16string& formatName,
                      const BridgeImageHeader* header)
{
    if (!image)
        return false;
    const int width = image->getXsize(), height = image->getYsize(), channels = image->getCsize();
    if (width < 1 || height < 1 || channels != 4 || !bridgeSizeWithinLimits(width, height))
        return false;
    const std::string pixelPath = newTempName();
    if (pixelPath.empty())
        return false;
    BridgePixelFile pixels;
    bool ok = pixels.create(pixelPath);
    std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
    for (int y = 0; ok && y < height; ++y) {
        // Rows are fetched one at a time into a buffer of one row; a nonzero result from readTile
        // stops the loop and nothing is written for that row.
        ok = image->readTile(0, y, 0, width, 1, 1, row.data(), 0, y, 0, width, 1, 1) == 0;
        // The bridge encodes straight colour.
        Gdiplus::unpremultiplyWords(row.data(), row.data(), row.size());
        Gdiplus::swapRedBlue(row.data(), row.size());
        ok = ok && pixels.write(row.data(), row.size() * 4);
    }
    // The file must be closed before the bridge reads it, and an error reported at closing counts
    // as a failed write. close() stands first so that it also runs when ok is already false.
    ok = pixels.close() && ok;
    if (!ok) {
        removeFile(pixelPath);
        return false;
    }
    BridgeRecord request, response;
    request.clear();
    response.clear();
    if (header)
        request.header = *header;
    // Quality and resolution come from the caller's header, but size and channels are taken from
    // the image itself, since they describe the pixel file and RunBridge compares the echo with
    // them.
    request.header.setSize(width, height);
    request.header.setChannels(4);
    const std::string responsePath = newTempName();
    ok = !responsePath.empty() && request.setCommand(u"SaveToFile") && request.setImagePath(imagePath) &&
         request.setPixelPath(bridgeUtf16(pixelPath)) && request.setFormat(formatName) &&
         request.setResponsePath(bridgeUtf16(responsePath)) && RunBridge(request, response);
    // Both files can go only now, when RunBridge has returned and the bridge no longer needs the
    // pixels.
    removeFile(pixelPath);
    removeFile(responsePath);
    return ok;
}
