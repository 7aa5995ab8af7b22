/*
 * Builds file names from a running counter and joins them to a folder on request.
 */
#include "services/values/image_file_namer.h"

#include "foundation/files/filename.h"

namespace kyValueXML {

kyString::IString ImageFileNamer::imageFileName(const kyString::IString& extension, kyString::IString* fullPath)
{
    kyString::IString name;
    // The counter advances on each call whatever the extension, so numbers are not shared between
    // file types.
    name.format(u"%08d.%S", ++counter, extension.c_str());
    if (fullPath)
        *fullPath = resolve(name);
    return name;
}

kyString::IString ImageFileNamer::resolve(const kyString::IString& name) const { return kyOS::joinPath(folder, name); }

}  // namespace kyValueXML
