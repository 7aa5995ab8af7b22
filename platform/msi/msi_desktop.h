#pragma once
// The desktop side of an installation: XDG desktop entries for shortcuts,
// and file types registered for an extension made MIME associations.
#include <string>
#include <vector>

namespace msi {

struct FileTypeRegistration {
    std::string extension;    // ".tif"
    std::string contentType;  // "image/tiff"
};

std::string desktopEntry(const std::string& name, const std::string& comment, const std::string& program,
                         const std::string& arguments, const std::vector<std::string>& mimeTypes);

// True when the shared MIME database of the system or of dataHome knows it.
bool mimeTypeKnown(const std::string& type, const std::string& dataHome);
// A shared-mime-info package declaring the types with their extensions.
std::string mimePackage(const std::vector<FileTypeRegistration>& types);

// Runs a program found on PATH with these arguments and waits; its exit
// status, or -1 when it could not be started.
int runTool(const std::vector<std::string>& argv);

}  // namespace msi
