#pragma once
// The TIFF tags that carry the document's information texts: one table for
// the reader and the writer, so that both always agree.
#include "fileformats/document/image_file_info.h"

#include <tiffio.h>

struct DocumentTextTag {
    ttag_t tag;
    kyImageFileInfo::Text text;
};

inline constexpr DocumentTextTag kDocumentTextTags[] = {
    {TIFFTAG_ARTIST, kyImageFileInfo::Artist},
    {TIFFTAG_IMAGEDESCRIPTION, kyImageFileInfo::Description},
    {TIFFTAG_DATETIME, kyImageFileInfo::DateTime},
    {TIFFTAG_COPYRIGHT, kyImageFileInfo::Copyright},
    {TIFFTAG_MAKE, kyImageFileInfo::Make},
    {TIFFTAG_MODEL, kyImageFileInfo::Model},
    {TIFFTAG_DOCUMENTNAME, kyImageFileInfo::DocumentName},
    {TIFFTAG_PAGENAME, kyImageFileInfo::PageName},
};
