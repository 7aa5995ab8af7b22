/*
 * Gives palette tests a small set of pictures whose sizes and colours are known, so that layouts
 * and pixels can be checked by number. The fixture prepares the imaging library and the resource
 * manager once, then has each picture drawn to a scratch file, read back into memory and
 * registered under its name. What is registered points into static storage, which therefore has to
 * stay put for the rest of the run.
 */
#pragma once
// Palette pictures for the tests: one-colour PNGs drawn by PIL and
// registered as the program's resources, and a tool-tip recorder.
#include "brush_editor/palette_image/brush_tablet.h"
#include "brush_editor/palette_image/tool_tip_controller.h"

#include "fileformats/bridge_images/gdiplus_session.h"
#include "foundation/files/tests/file_test_support.h"
#include "platform/w32/w32.h"
#include "services/resources/data_resources.h"
#include "services/resources/resource_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The tables outlive the program.
inline void registerPicture(const ScratchDir& dir, const std::string& name, int w, int h, const char* rgba)
{
    // One file name serves every picture. The bytes are read into memory before the next call
    // overwrites the file.
    const std::string file = dir / "picture.png";
    ASSERT_EQ(std::system(("/usr/bin/python3 -c \"from PIL import Image; Image.new('RGBA', (" + std::to_string(w) +
                           ", " + std::to_string(h) + "), (" + rgba + ")).save('" + file + "')\"")
                              .c_str()),
              0);
    std::ifstream in(file, std::ios::binary);
    // A deque does not move its elements when more are added at the end, so the pointers stored in
    // earlier tables stay valid. A vector would break them as it grows.
    static std::deque<std::vector<unsigned char>> bytes;
    static std::deque<std::u16string> names;
    static std::deque<DataResource> tables;
    bytes.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    names.push_back(kyString::IString(name.c_str(), kyString::UTF8Encoding).c_str());
    tables.push_back(DataResource{names.back().c_str(), u"DATA", bytes.back().data(), bytes.back().size()});
    registerDataResources(&tables.back(), 1);
}

class Pictures : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static bool done = false;
        if (done)
            return;
        // Set before the steps that can fail, so a failed preparation is not tried a second time.
        done = true;
        ASSERT_TRUE(gdiplusAcquire());
        auto* manager = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
        // Names the running program itself as the module that resources are looked up in.
        manager->setProgramModule(w32::GetModuleHandleW(nullptr));
        static ScratchDir dir;
        registerPicture(dir, "palette_arrowUp.png", 15, 9, "0, 200, 0, 255");
        registerPicture(dir, "palette_arrowDown.png", 15, 9, "0, 0, 200, 255");
        registerPicture(dir, "palette_arrowUp@2x.png", 30, 18, "200, 200, 0, 255");
        registerPicture(dir, "palette_cell.png", 20, 20, "200, 0, 0, 255");
        registerPicture(dir, "palette_brushResize.png", 16, 16, "0, 0, 0, 255");
        registerPicture(dir, "palette_edit.png", 14, 16, "255, 255, 255, 255");
        registerPicture(dir, "CustomMMBlue.png", 20, 16, "0, 0, 255, 255");
    }
};

// Writes each tip as one string, for example "7,5,16,16 Title", so a test can compare place and
// text together.
struct RecordedTips : ZnToolTipController {
    void addToolTip(int x, int y, int w, int h, const kyString::IString& text) override
    {
        tips.push_back(std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," + std::to_string(h) +
                       " " + text.asUTF8());
    }
    void clearToolTips() override { tips.clear(); }
    std::vector<std::string> tips;
};
