/*
 * Gives the base answers for a format that overrides nothing, keeps the last refusal reason for
 * each thread, and fills and searches the filter and extension lists. Derived formats register
 * themselves through addFormat, and the lookups then see what was added.
 */
#include "fileformats/document/image_file_io.h"

#include "fileformats/document/image_file_info.h"

#include <algorithm>
#include <utility>

namespace {

thread_local std::string refusal;

}  // namespace

void kyImageFileIO::reportRefusal(const std::string& reason) { refusal = reason; }

// The exchange empties the slot as it reads, so an old reason cannot be taken for that of a later
// failure.
std::string kyImageFileIO::takeRefusal() { return std::exchange(refusal, std::string()); }

bool kyImageFileIO::readDocumentInfo(const kyOS::Filename&, kyImageFileInfo* info)
{
    if (info) {
        info->setSize(100, 100);
        info->layerCount = 1;
    }
    return true;
}

ilImageRef kyImageFileIO::readDocument(const kyOS::Filename&, int, bool&, kyDocumentSize&, kyImageFileInfo*,
                                       kyUtil::TaskStatus*)
{
    // The loaded flag, size and info stay as the caller set them.
    return ilImageRef();
}

bool kyImageFileIO::writeDocument(ilImage*, const kyOS::Filename&, int, kyImageFileInfo*, int, kyUtil::TaskStatus*)
{
    return false;
}

bool kyImageFileIO::readSize(const kyOS::Filename&, int&, int&) { return false; }

ilImageRef kyImageFileIO::readFlatImage(const kyOS::Filename&, std::string&, kyImageFileInfo*) { return ilImageRef(); }

// Whatever is writable is also entered as readable. Repeated calls append, without looking for
// duplicates.
void kyImageFileIO::addFormat(const char16_t* filter, std::initializer_list<const char16_t*> extensions, bool writable)
{
    m_readFilters.emplace_back(filter);
    if (writable)
        m_writeFilters.emplace_back(filter);
    for (const char16_t* extension : extensions) {
        m_readExtensions.emplace_back(extension);
        if (writable)
            m_writeExtensions.emplace_back(extension);
    }
}

bool kyImageFileIO::readsExtension(const kyString::IString& extension) const
{
    return std::find(m_readExtensions.begin(), m_readExtensions.end(), extension) != m_readExtensions.end();
}

bool kyImageFileIO::writesExtension(const kyString::IString& extension) const
{
    return std::find(m_writeExtensions.begin(), m_writeExtensions.end(), extension) != m_writeExtensions.end();
}
