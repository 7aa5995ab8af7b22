// Fuzz target: a mutated picture in the user's folders, loaded as a custom
// brush's texture and as a brush icon. The first byte chooses the file's
// extension; the rest is the file. The codec bridge program is never
// started: its path names nothing.
#include "brushes/images/brush_preset_icon_manager.h"
#include "brushes/images/custom_brush_manager.h"
#include "fileformats/bridge/bridge_client.h"
#include "fileformats/bridge_images/gdiplus_session.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using kyString::IString;

const char* const kExtensions[] = {".tif", ".png", ".bmp", ".gif", ".jpg", ".tiff", ".PNG", ".psd"};

const std::string& folder()
{
    static const std::string made = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/brush-pictures-fuzz-XXXXXX";
        if (!::mkdtemp(&pattern[0]))
            std::abort();
        return pattern;
    }();
    return made;
}

IString folderName() { return IString(folder().c_str(), kyString::UTF8Encoding); }

// Every folder the managers look in is the fuzz target's own.
class Textures : public ZnCustomBrushManager {
public:
    IString builtInTextureFolder() override { return folderName() + IString(u"/none"); }
    IString customBrushesFolder() override { return folderName(); }
    IString userTextureFolder() override { return folderName(); }
    void setCustomBrushesFolder(const IString&) override {}
};

class Icons : public ZnBrushPresetIconManager {
public:
    IString builtInIconFolder() override { return folderName() + IString(u"/none"); }
    IString userIconFolder() override { return folderName(); }
    IString textureIconFolder() override { return folderName() + IString(u"/none"); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const bool started = gdiplusAcquire();
    if (!started)
        std::abort();
    bridgeClientSettings().program = "/nonexistent/QuillmarchBridge";
    const std::string name = std::string("picture") + kExtensions[data[0] % 8];
    const std::string path = folder() + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);
    const IString fileName(name.c_str(), kyString::UTF8Encoding);
    Textures textures;
    textures.loadTexture(fileName);
    // A fresh manager each time: it keeps what it loaded.
    Icons icons;
    icons.loadImage(fileName);
    icons.loadImage(doubleResolutionName(fileName));
    std::remove(path.c_str());
    return 0;
}
