#pragma once
// ZnSandboxService: where the program may put temporary copies of files.
// This system runs unsandboxed; copies go to the temporary folder.
#include "foundation/strings/istring.h"

class ZnSandboxService {
public:
    virtual ~ZnSandboxService() = default;

    // The ZnWinSandboxService, made on first use.
    static ZnSandboxService* instance();

    virtual bool isSandboxed() const = 0;
    virtual bool requiresAccessGrant() const = 0;
    virtual kyString::IString sandboxFolder() const = 0;
    // The sandbox folder, "/" and the path's last component.
    virtual kyString::IString pathInSandbox(const kyString::IString& path) const = 0;
};

class ZnWinSandboxService : public ZnSandboxService {
public:
    bool isSandboxed() const override { return false; }
    bool requiresAccessGrant() const override { return false; }
    kyString::IString sandboxFolder() const override;
    kyString::IString pathInSandbox(const kyString::IString& path) const override;
};
