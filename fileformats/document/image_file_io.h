#pragma once
// kyImageFileIO: the base of every reader and writer in the image file
// manager's table. It carries the format's filter strings and extensions
// (lower case, with their dot) and answers what the format can do.
#include "foundation/core/reference_count.h"
#include "foundation/files/filename.h"
#include "foundation/strings/istring.h"
#include "paintcore/memory/image/il_image.h"

#include <initializer_list>
#include <string>
#include <vector>

class kyImageFileInfo;
namespace kyUtil {
class TaskStatus;
}

// The size of a document read by a layered reader.
struct kyDocumentSize {
    int width = 0;
    int height = 0;
    int depth = 1;
    int channels = 4;
};

class kyImageFileIO : public ky::ReferenceCount {
public:
    using Strings = std::vector<kyString::IString>;

    virtual bool canRead() const { return false; }
    virtual bool canWrite() const { return false; }
    // True for every format but the program's own layered TIFF.
    virtual bool isForeignFormat(int) const { return true; }
    virtual bool supportsLayers() const { return false; }
    // The base answers a 100 x 100 image of one layer.
    virtual bool readDocumentInfo(const kyOS::Filename& path, kyImageFileInfo* info);
    // Reads a layered document into the stack; sets loaded when it filled
    // the stack itself.
    virtual ilImageRef readDocument(const kyOS::Filename& path, int stack, bool& loaded, kyDocumentSize& size,
                                    kyImageFileInfo* info, kyUtil::TaskStatus* task);
    virtual bool writeDocument(ilImage* composite, const kyOS::Filename& path, int stack, kyImageFileInfo* info,
                               int option, kyUtil::TaskStatus* task);
    virtual bool readSize(const kyOS::Filename& path, int& width, int& height);
    virtual ilImageRef readFlatImage(const kyOS::Filename& path, std::string& formatName, kyImageFileInfo* info);

    // Why a read failed travels with the failure: a reader that refuses a
    // file states the reason, in words for the user ("not supported: 16-bit
    // channels"), just before it answers false or no image. The slot is the
    // calling thread's own, so readers on worker threads never mix their
    // reasons; a later report replaces an earlier one. Callable from any
    // code on the reading thread, not only from an IO's own methods.
    static void reportRefusal(const std::string& reason);
    // The reason reported last on this thread, which is then forgotten;
    // empty when none was reported since the last take.
    static std::string takeRefusal();

    const Strings& readFilters() const { return m_readFilters; }
    const Strings& writeFilters() const { return m_writeFilters; }
    const Strings& readExtensions() const { return m_readExtensions; }
    const Strings& writeExtensions() const { return m_writeExtensions; }

    // Exact, case-sensitive membership; callers pass lower-case text.
    bool readsExtension(const kyString::IString& extension) const;
    bool writesExtension(const kyString::IString& extension) const;

protected:
    // One format's filter text and extensions, read and, when writable,
    // written.
    void addFormat(const char16_t* filter, std::initializer_list<const char16_t*> extensions, bool writable);

    Strings m_readFilters;
    Strings m_writeFilters;
    Strings m_readExtensions;
    Strings m_writeExtensions;
};

using kyImageFileIORef = ky::RefPtr<kyImageFileIO>;
