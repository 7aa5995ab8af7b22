#pragma once
// The transport for the local file system. The file factory asks it last,
// and it takes every path; "file:" URLs are turned into plain paths.
#include "foundation/files/file.h"

namespace kyOS {

class LocalFileTransportFactory : public FileTransportFactory {
public:
    // Never null.
    FileTransport* createTransport(const kyString::IString& path) override;
};

// The absolute form of a path (relative paths are taken from the current
// directory); on failure code ErrSyscall with the system's text, and out
// unchanged.
kyUtil::Error longPath(const kyString::IString& path, kyString::IString& out);

}  // namespace kyOS
