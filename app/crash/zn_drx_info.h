#pragma once
// ZnWinDRXInfo: the painting program's answers to the crash-report client.
#include "app/crash/drx_info.h"

// The reporter's language folder for a LANGID; "en_US" for any language
// without one of its own.
const char* reporterLanguageFolder(int languageId);

class ZnWinDRXInfo : public kyDRX::IDRXInfo {
public:
    std::string upiConfigPath() override;
    std::string productName() override;
    std::string programFolder() override;
    std::string reportFolder() override;
    // On Windows 8 or later, or while QMP_TURN_OFF_DRX is set, nothing is
    // sent; the files and statistics are still written.
    bool doNotSend() override;
    std::string buildVersion() override;
    std::string registryVersion() override;
    std::string settingsRegistryKey() override;
    std::string resourcePath() override;
    std::string iconModulePath() override;
    int iconId() override { return 201; }
    // The current language of the locale manager, once there is one.
    int localeId() override;
};
