/*
 * Checks that a service running unsandboxed reports the temporary folder as its own and maps a
 * file path to that folder plus the path's last component.
 */
#include "app/services/sandbox_service.h"

#include "foundation/files/file_system_manager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string utf8(const kyString::IString& text) { return text.asUTF8(); }

TEST(SandboxService, CopiesGoToTheTemporaryFolderUnderTheirOwnName)
{
    ZnSandboxService* sandbox = ZnSandboxService::instance();
    EXPECT_FALSE(sandbox->isSandboxed());
    EXPECT_FALSE(sandbox->requiresAccessGrant());
    const std::string temp = utf8(kyFileSystemManager::instance().tempFolder());
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(utf8(sandbox->sandboxFolder()), temp);
    // An absolute path, a bare name and a drive path with backslashes must give the same result,
    // so both separators count.
    for (const char16_t* path : {u"/home/someone/Pictures/cat.png", u"cat.png", u"C:\\Users\\x\\cat.png"})
        EXPECT_EQ(utf8(sandbox->pathInSandbox(path)), temp + "/cat.png") << utf8(path);
}

}  // namespace
