#pragma once
// ZnVersionManager: the product's names, version and build, and the folders
// the program keeps its files in. ZnWinVersionManager answers the folder
// questions for this system.
#include "foundation/files/filename.h"
#include "foundation/strings/istring.h"

class ZnVersionManager {
public:
    virtual ~ZnVersionManager() = default;

    // The ZnWinVersionManager, made on first use.
    static ZnVersionManager* instance();

    kyString::IString companyName() const;
    kyString::IString productName() const;
    kyString::IString version() const;
    kyString::IString fullVersion() const;
    kyString::IString buildNumber() const;
    kyString::IString buildTimeStamp() const;
    kyString::IString buildDate() const;
    // Relative to the user's application-data folder.
    kyOS::Filename applicationFolder() const;
    kyString::IString productRegistryKey() const;
    // What "/VERSION" prints.
    kyString::IString banner() const;

    // The live values of the update notification opt-in: whether the user
    // wants to hear of updates (true until answered, as the opt-in box is
    // offered checked) and whether the opt-in has been answered. Registered
    // in the user preferences on first use, so a value read from the file
    // before then is kept.
    bool& autoUpdateNotification();
    bool& seenAutoUpdateNotification();

    // The folder of the program file.
    virtual kyString::IString installFolder() = 0;
    // The user's application-data folder with the relative path appended
    // (nothing is created); empty when it cannot be formed.
    virtual kyString::IString applicationDataPath(const kyString::IString& relativePath) = 0;
};

class ZnWinVersionManager : public ZnVersionManager {
public:
    kyString::IString installFolder() override;
    kyString::IString applicationDataPath(const kyString::IString& relativePath) override;
};
