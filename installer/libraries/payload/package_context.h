#pragma once
// The procedural core of the payload package: a context record that holds one
// package's index (groups and files by name), its custom area and what the
// writer needs, with the operations that read, write and unpack packages.
// Every operation answers an error code, 0 for success.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "installer/libraries/payload/hash_table.h"
#include "installer/libraries/payload/payload_string.h"

namespace payload {

enum ErrorCode : int {
    kOk = 0,
    kNoSuchFile = 1000,
    kNoSuchGroup = 1001,  // also: stub or source file not found
    kNoPackage = 1004,    // no package file, trailer not found or unreadable
    kAlreadyExists = 1005,
    kLogged = 1006,  // an error was logged
    kNotOpen = 1007,
};

using ProgressCallback = void (*)(void* object, int level, const char* format, va_list args);

struct PackageContext {
    PayloadString* stubName;
    PayloadString* marker;
    PayloadString* packageText;
    PayloadString* packagePath;
    PayloadString* stubSearchPath;
    std::uint8_t* trailer;  // 76 bytes, or nullptr
    HashTable* groups;      // UTF-8 name -> 872-byte record (guarded block)
    HashTable* files;       // 7-bit name -> 352-byte record (guarded block)
    bool isOpen;
    ProgressCallback callback;
    void* callbackObject;
    std::uint8_t* customData;  // guarded block, or nullptr
    std::size_t customSize;
};

PackageContext* contextCreate(const PayloadString* marker);
void contextDestroy(PackageContext* context);
// Forgets the package read before: tables, trailer, the writer's stub name and package text.
void contextReset(PackageContext* context);

// Reads a package from an open file (which stays open).
int readPackage(PackageContext* context, std::FILE* package);

std::uint8_t* findGroup(const PackageContext* context, const char* utf8Name);
std::uint8_t* findFile(const PackageContext* context, const char* asciiName);

// Writer side.
int addGroup(PackageContext* context, const PayloadString* name, const PayloadString* directory,
             const PayloadString* parent, std::int32_t mode, std::int32_t flags);
int addFile(PackageContext* context, const PayloadString* name, const PayloadString* path, const PayloadString* group,
            std::int32_t flags);
int writePackage(PackageContext* context, const PayloadString* outputPath);
int writeCustomDataStream(PackageContext* context, std::FILE* package);

// Unpacking: name is a file, a group, or empty for everything; package is an
// open package file or nullptr to open the package path.
int unpack(PackageContext* context, const PayloadString* name, const PayloadString* target, std::FILE* package);
void removeUnpacked(PackageContext* context, const PayloadString* name, const PayloadString* target);

// Reports a line to the progress callback, when there is one.
void reportProgress(const PackageContext* context, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace payload
