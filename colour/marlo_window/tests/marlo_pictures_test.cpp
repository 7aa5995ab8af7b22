// The window's pictures at both screen scales: every drawn picture has a
// double-size drawing, and scale 2 loads it rather than an enlarged copy.
#include "colour/marlo_window/marlo_images.h"
#include "colour/marlo_window/tests/marlo_window_support.h"
#include "paintcore/memory/image/il_image.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace {

// The picture names the build's description lists, the doubled ones left out.
std::vector<std::string> drawnPictureNames()
{
    std::ifstream in(QM_MARLO_PICTURES);
    std::stringstream text;
    text << in.rdbuf();
    const std::string description = text.str();
    std::vector<std::string> names;
    const std::regex entry("name=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(description.begin(), description.end(), entry); it != std::sregex_iterator();
         ++it)
        if ((*it)[1].str().find("@2x") == std::string::npos)
            names.push_back((*it)[1].str());
    return names;
}

std::vector<uint32_t> pixelsOf(ilImage* image)
{
    ilImageRef copy = marloImageCopy(image);
    const uint32_t* pixels = marloPixels(copy.get());
    return std::vector<uint32_t>(pixels, pixels + size_t(copy->getWidth()) * size_t(copy->getHeight()));
}

}  // namespace

TEST(MarloPictures, AtScaleTwoEveryPictureIsItsOwnDoubleSizeDrawing)
{
    useProgramResources();
    const std::vector<std::string> names = drawnPictureNames();
    ASSERT_GE(names.size(), 20u) << QM_MARLO_PICTURES;
    for (const std::string& name : names) {
        const kyString::IString picture(name.c_str(), kyString::UTF8Encoding);
        ilImageRef normal = loadMarloPicture(picture, 1);
        ilImageRef doubled = loadMarloPicture(picture, 2);
        ASSERT_TRUE(normal && doubled) << name;
        EXPECT_EQ(doubled->getWidth(), 2 * normal->getWidth()) << name;
        EXPECT_EQ(doubled->getHeight(), 2 * normal->getHeight()) << name;
        // The drawn variant itself, not the single-size picture enlarged.
        const std::string doubledName = name.substr(0, name.rfind('.')) + "@2x" + name.substr(name.rfind('.'));
        ilImageRef drawn(kyResourceManager::instance()->loadImage(
            kyString::IString(doubledName.c_str(), kyString::UTF8Encoding).c_str()));
        ASSERT_TRUE(drawn) << doubledName;
        EXPECT_EQ(pixelsOf(doubled.get()), pixelsOf(drawn.get())) << name;
    }
}
