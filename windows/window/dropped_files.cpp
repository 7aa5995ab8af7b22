#include "windows/window/dropped_files.h"

#include "foundation/strings/istring.h"

std::vector<std::string> droppedFilePaths(w32::HDROP drop)
{
    std::vector<std::string> paths;
    const w32::UINT count = w32::DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0);
    for (w32::UINT index = 0; index < count; ++index) {
        // Sized from the path itself: a fixed buffer would cut long names.
        const w32::UINT length = w32::DragQueryFileW(drop, index, nullptr, 0);
        std::u16string path(length + 1, u'\0');
        w32::DragQueryFileW(drop, index, path.data(), length + 1);
        path.resize(length);
        paths.push_back(kyString::IString(path.c_str(), length).asUTF8());
    }
    return paths;
}
