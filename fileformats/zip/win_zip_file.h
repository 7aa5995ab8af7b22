#pragma once
// kyWinZIPFile: zip archives over minizip. Only the archive being written
// keeps a handle; reading opens and closes its own within each call.
#include "fileformats/zip/zip_file.h"

class kyWinZIPFile : public kyZIPFile {
public:
    explicit kyWinZIPFile(const kyString::IString& path);
    ~kyWinZIPFile() override;

    bool create() override;
    bool addFile(const kyString::IString& filePath) override;
    bool close() override;
    bool extractAll(const kyString::IString& destination) override;
    bool extractItem(const kyString::IString& itemName, const kyString::IString& destination) override;

private:
    void* m_writer = nullptr;  // minizip's zipFile while an archive is open
};
