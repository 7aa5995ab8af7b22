#pragma once
// kyDRX::IDRXInfo: what the crash-report client asks of the application:
// names, folders and versions for the report and the reporter's command
// line. Everything is asked at initialisation or after the crash's files
// are safe.
#include <string>

namespace kyDRX {

class IDRXInfo {
public:
    virtual ~IDRXInfo() = default;
    virtual std::string upiConfigPath() = 0;
    virtual std::string productName() = 0;
    // With a trailing separator.
    virtual std::string programFolder() = 0;
    // Created when missing; no trailing separator.
    virtual std::string reportFolder() = 0;
    virtual std::string stackLogHeader() { return std::string(); }
    virtual bool doNotSend() = 0;
    virtual std::string buildVersion() = 0;
    virtual std::string registryVersion() = 0;
    virtual std::string settingsRegistryKey() = 0;
    // With a trailing separator.
    virtual std::string resourcePath() = 0;
    virtual std::string iconModulePath() = 0;
    virtual int iconId() = 0;
    virtual int localeId() = 0;
};

}  // namespace kyDRX
