/*
 * Gives each test a fresh temporary tree, a GDI+ session and a resource manager, and makes the
 * images the tests work on. SetUp must run before the helpers that build paths from root, and
 * TearDown deletes the tree and gives the session back. Images written to files and pictures
 * registered as resources both start from SquareImage.
 */
#include "brushes/images/tests/image_folders_fixture.h"

#include "fileformats/bridge_images/gdiplus_session.h"
#include "fileformats/manager/image_file_manager.h"
#include "foundation/files/filename.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "platform/w32/core/process.h"
#include "services/resources/data_resources.h"
#include "services/resources/resource_manager.h"

#include <sys/stat.h>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using kyString::IString;

namespace brush_images_testing {

void ImageFoldersTest::SetUp()
{
    ASSERT_TRUE(gdiplusAcquire());
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. mkdtemp replaces the X characters in place, so
    // the string must be writable and holds the real folder name only after the call.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/brush-images-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    auto* resources = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
    resources->setProgramModule(w32::GetModuleHandleW(nullptr));
}

void ImageFoldersTest::TearDown()
{
    std::filesystem::remove_all(root);
    gdiplusRelease();
}

IString ImageFoldersTest::MakeFolder(const std::string& name)
{
    const std::string path = root + "/" + name;
    std::filesystem::create_directories(path);
    return IString(path.c_str(), kyString::UTF8Encoding);
}

ilImageRef ImageFoldersTest::SquareImage(int side)
{
    auto* image = new ilMBMemoryImg(ilSize(side, side, 1, 4), ilUInt8, ilInterleaved);
    auto* bytes = static_cast<uint8_t*>(image->getBuffer());
    // Every fourth byte is alpha and stays 255; the others follow i * 7 modulo 256, so byte 1 is 7
    // and byte 37 is 3 (259 - 256).
    for (int i = 0; i < side * side * 4; ++i)
        bytes[i] = uint8_t(i % 4 == 3 ? 255 : (i * 7) & 0xFF);
    return ilImageRef(image);
}

void ImageFoldersTest::WriteImage(const IString& folder, const std::string& name, int side, const char* format)
{
    ilImageRef image = SquareImage(side);
    const IString path = kyOS::joinPath(folder, IString(name.c_str(), kyString::UTF8Encoding));
    ASSERT_TRUE(kyImageFileManager::get().writeFlatImage(image.get(), kyOS::Filename(path), format, nullptr)) << name;
}

void ImageFoldersTest::RegisterResource(const std::string& name, int side)
{
    const IString folder = MakeFolder("resource-source");
    WriteImage(folder, "picture.png", side);
    std::ifstream in(root + "/resource-source/picture.png", std::ios::binary);
    // The tables must outlive the program.
    static std::deque<std::vector<unsigned char>> bytes;
    // Each table points into names and bytes. A deque leaves its elements in place when it grows
    // at the end, so pointers registered earlier stay valid; a vector could move them.
    static std::deque<std::u16string> names;
    static std::deque<DataResource> tables;
    // The content is copied into memory because the next call overwrites the same picture.png.
    bytes.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    names.push_back(IString(name.c_str(), kyString::UTF8Encoding).c_str());
    tables.push_back(DataResource{names.back().c_str(), u"DATA", bytes.back().data(), bytes.back().size()});
    registerDataResources(&tables.back(), 1);
}

bool ImageFoldersTest::Exists(const IString& folder, const std::string& name)
{
    return std::filesystem::exists(std::string(folder.asUTF8()) + "/" + name);
}

}  // namespace brush_images_testing
