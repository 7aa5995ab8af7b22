#pragma once
// Private built-in, user and texture folders under the test's temporary
// folder, square PNG files of any size written into them, and pictures
// registered as the program's resources.
#include "foundation/strings/istring.h"
#include "paintcore/memory/image/il_image.h"

#include <gtest/gtest.h>

#include <string>

namespace brush_images_testing {

class ImageFoldersTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new folder below the private one; answers its path.
    kyString::IString MakeFolder(const std::string& name);
    // An opaque square image of the side.
    static ilImageRef SquareImage(int side);
    // Writes a square PNG (or the format given) of the side at folder/name.
    void WriteImage(const kyString::IString& folder, const std::string& name, int side, const char* format = "PNG");
    // Registers a square PNG as the program's resource of the name.
    void RegisterResource(const std::string& name, int side);
    static bool Exists(const kyString::IString& folder, const std::string& name);

    std::string root;
};

}  // namespace brush_images_testing
