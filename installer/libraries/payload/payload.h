#pragma once
// TPayload: one payload package, opened by its marker text. It indexes the
// package's groups and files, reads and unpacks them, removes again what it
// unpacked, and builds new packages. Every operation that can fail keeps its
// error code (0 for success) as the last error.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "installer/libraries/payload/package_context.h"
#include "installer/libraries/payload/tstr.h"

// A shared, reference-counted byte buffer; valid when it holds any bytes.
class TPayloadBuffer {
public:
    TPayloadBuffer() = default;
    explicit TPayloadBuffer(std::size_t length);
    unsigned char* data() const { return data_.get(); }
    std::size_t length() const { return length_; }
    bool isValid() const { return length_ > 0; }

private:
    std::shared_ptr<unsigned char[]> data_;
    std::size_t length_ = 0;
};

class TPayload {
public:
    // Called with this object, level 0 and a printf format for each file.
    using ProgressCallback = payload::ProgressCallback;

    explicit TPayload(const TStr& marker);
    virtual ~TPayload();
    TPayload(const TPayload&) = delete;
    TPayload& operator=(const TPayload&) = delete;

    bool open(const TStr& path);
    bool openStream(std::FILE* file);
    bool isOpen() const;
    int fileCount() const;
    int groupCount() const;
    int groupFileCount(const TStr& group) const;
    // The data size of everything (empty name), of a file or of a group, divided by unit.
    long size(const TStr& name, long unit) const;
    TPayloadBuffer readFile(const TStr& name);
    TStr customData() const;
    void customDataRaw(const unsigned char** data, std::size_t* size) const;
    void setProgressCallback(ProgressCallback callback);

    // An empty target means the last one given, and without one a new private
    // folder under the temporary folder.
    bool unpack(const TStr& name, const TStr& target);
    bool unpackStream(const TStr& name, const TStr& target, std::FILE* file);
    // Removes the files and group directories that this object's unpacks created.
    bool removeUnpacked(const TStr& name, const TStr& target);
    const TStr& lastTargetDirectory() const { return lastTarget_; }
    int lastError() const { return lastError_; }

    // Building packages.
    void setStubName(const TStr& name);
    void setStubSearchPath(const TStr& path);
    bool addGroup(const TStr& name, const TStr& directory, const TStr& parent, std::int32_t mode, std::int32_t flags);
    bool addFile(const TStr& name, const TStr& path, const TStr& group, std::int32_t flags);
    void setGroupText(const TStr& group, const TStr& text);
    // Takes over a block from payload::guardedAllocate.
    void setCustomData(void* block, std::size_t size);
    void setCustomText(const TStr& text, std::size_t size);
    void clearCustomData();
    bool write(const TStr& outputPath);
    bool writeCustomData(const TStr& path);
    bool writeCustomDataStream(std::FILE* file);

private:
    bool keep(int code);
    // The target to use, or an empty text when none can be had.
    TStr targetFor(const TStr& target, bool mayCreate);

    payload::PackageContext* context_;
    int lastError_ = 0;
    TStr lastTarget_;
};
