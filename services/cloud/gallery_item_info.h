#pragma once
// What a cloud drive tells the gallery about one of its works, and the
// table of the formats it can hold.
#include "foundation/strings/istring.h"
#include "services/values/date.h"

#include <map>

struct ZnGalleryItemInfo {
    kyString::IString name;
    // Carried unchanged from the drive's change notice.
    int serviceValue1 = 0;
    int serviceValue2 = 0;
    kyDate firstDate;
    // Orders the gallery, newest first.
    kyDate orderDate;
    // Read from the document by the gallery's loader.
    int layerCount = 0;
    int width = 0;
    int height = 0;

    // The info of a removal notice: no name, both dates the empty date.
    static ZnGalleryItemInfo empty();
};

// The date that stands for "no date": year 1900, month 0, day 0.
kyDate emptyGalleryDate();

// One format a drive can store.
struct ZnGalleryFormat {
    kyString::IString formatName;
    // Shown in the gallery's format list.
    kyString::IString displayName;
    // Extensions such as ".jpg;.jpeg"; the first four characters are the
    // default extension.
    kyString::IString extensions;
};

using ZnGalleryFormatTable = std::map<kyString::IString, ZnGalleryFormat>;
