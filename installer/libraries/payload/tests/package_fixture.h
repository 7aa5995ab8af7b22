#pragma once
// A folder with a stub and source files, and a TPayload that packs them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstring>
#include <string>

#include "installer/libraries/payload/package_format.h"
#include "installer/libraries/payload/payload.h"
#include "installer/libraries/payload/tests/test_files.h"

class PackageFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = makeTempFolder();
        ASSERT_FALSE(folder.empty());
        ::mkdir((folder + "/src").c_str(), 0755);
        writeBytes(folder + "/stub.bin", std::string(1000, 'S'));
        writer.setStubName("stub.bin");
        writer.setStubSearchPath(TStr(folder.c_str()));
        package = folder + "/package";
    }

    // A source file below the folder, added to group.
    void addSource(const std::string& name, const std::string& group, const std::string& bytes)
    {
        writeBytes(folder + "/src/" + name, bytes);
        ASSERT_TRUE(writer.addFile(TStr(name.c_str()), TStr(("src/" + name).c_str()), TStr(group.c_str()), 0));
    }

    void writePackage() { ASSERT_TRUE(writer.write(TStr(package.c_str()))) << writer.lastError(); }

    // Overwrites a text field of the record that carries name, found by scanning
    // the package for a record header followed by the name.
    void patchField(const std::string& name, int recordSize, int offset, const std::string& text)
    {
        std::string bytes = readBytes(package);
        std::string header(8, '\0');
        payload::format::putI32(reinterpret_cast<std::uint8_t*>(&header[0]), 0, recordSize);
        header[4] = 1;
        const std::string key = header + name + '\0';
        const std::size_t at = bytes.find(key);
        ASSERT_NE(at, std::string::npos) << name;
        const int width = recordSize == payload::format::kFileRecordSize && offset == payload::format::file::kSourcePath
                              ? payload::format::kPathWidth
                          : offset == payload::format::group::kDirectory ? payload::format::kPathWidth
                                                                         : payload::format::kNameWidth;
        std::string field = text;
        field.resize(width, '\0');
        bytes.replace(at + offset, width, field);
        writeBytes(package, bytes);
    }

    std::string folder;
    std::string package;
    TPayload writer{"pAyLodE"};
};
