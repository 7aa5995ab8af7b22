#pragma once
// How the gallery fits a typed name to the format chosen for a save. A
// format's extension list reads ".jpg;.jpeg": its first four characters are
// the extension a name is given.
#include "foundation/strings/istring.h"

namespace ZnGalleryNames {

// Keeps a name whose extension is one of the list's, whole and in any
// letter case ("sketch.JPG" with ".jpg;.jpeg"); any other name gets the
// list's extension appended ("sketch.jp" becomes "sketch.jp.jpg"). True.
bool completeName(const kyString::IString& extensionList, kyString::IString& name);
// The name's last component without its extension, then the list's
// extension ("C:\works\tree.tif" with ".psd" gives "tree.psd"); false for
// an empty name.
bool changeNameFormat(const kyString::IString& extensionList, kyString::IString& name);

}  // namespace ZnGalleryNames
