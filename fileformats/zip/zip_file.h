#pragma once
// kyZIPFile: the small archive interface through which brush sets, action
// recordings and downloaded packages are packed and unpacked.
#include "foundation/strings/istring.h"

#include <cstdint>
#include <string>

// What an extraction may write. An archive whose items together declare
// more than maxTotalBytes, with an item that declares more than maxRatio
// times its compressed size, or with more than maxItems items, is refused
// before anything is written; the inflater never writes more than an item
// declares. Zero lifts a limit.
struct kyZipLimits {
    std::uint64_t maxTotalBytes = std::uint64_t(2) << 30;
    std::uint64_t maxRatio = 1000;
    std::uint64_t maxItems = 0;
};

class kyZIPFile {
public:
    // A new archive object for the path; no file is touched. The caller
    // owns the object.
    static kyZIPFile* create(const kyString::IString& path);

    virtual ~kyZIPFile();
    // Starts a new archive at the path; false when one is already open here.
    virtual bool create() = 0;
    // Adds an existing file under its file name alone (no folders).
    virtual bool addFile(const kyString::IString& filePath) = 0;
    // Finishes the archive being written.
    virtual bool close() = 0;
    // Extracts every item in order; stops at the first that fails.
    virtual bool extractAll(const kyString::IString& destination) = 0;
    // Extracts the item whose name matches without regard to case.
    virtual bool extractItem(const kyString::IString& itemName, const kyString::IString& destination) = 0;

    const kyString::IString& path() const { return m_path; }
    // Why the last extraction failed, in words for the user ("not
    // supported: encrypted entry 'name'", "damaged entry 'name'", ...);
    // empty after one that succeeded.
    const std::string& lastError() const { return m_lastError; }

    // Limits of the extractions that follow; the defaults suit brush sets
    // and recordings.
    void setLimits(const kyZipLimits& limits) { m_limits = limits; }
    const kyZipLimits& limits() const { return m_limits; }

protected:
    explicit kyZIPFile(const kyString::IString& path) : m_path(path) {}
    void setLastError(const std::string& text) { m_lastError = text; }
    void clearLastError() { m_lastError.clear(); }

private:
    kyString::IString m_path;
    kyZipLimits m_limits;
    std::string m_lastError;
};
