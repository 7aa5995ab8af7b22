#include "app/services/sandbox_service.h"

#include "foundation/files/file_system_manager.h"
#include "foundation/files/filename.h"

ZnSandboxService* ZnSandboxService::instance()
{
    static ZnWinSandboxService service;
    return &service;
}

kyString::IString ZnWinSandboxService::sandboxFolder() const { return kyFileSystemManager::instance().tempFolder(); }

kyString::IString ZnWinSandboxService::pathInSandbox(const kyString::IString& path) const
{
    kyString::IString result = sandboxFolder();
    result.append(u'/');
    result.append(kyOS::Filename(path).fileName());
    return result;
}
