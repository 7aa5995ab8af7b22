#pragma once
// A private world for archive tests: the temporary folder, the user and
// built-in texture folders and a place for archives, all inside one scratch
// folder, with the editor's registrations recorded.
#include "brushes/library/brush_application_services.h"
#include "foundation/files/tests/file_test_support.h"

#include <sys/stat.h>

#include <ftw.h>
#include <set>
#include <string>
#include <vector>

class ScratchTextureServices : public ZnBrushTextureServices {
public:
    explicit ScratchTextureServices(const ScratchDir& dir) : user(dir / "user"), builtIn(dir / "builtin")
    {
        ::mkdir(user.c_str(), 0700);
        ::mkdir(builtIn.c_str(), 0700);
        ZnBrushTextureServices::install(this);
    }
    ~ScratchTextureServices() override { ZnBrushTextureServices::install(nullptr); }
    kyString::IString userTextureFolder() override { return kyString::IString(user.c_str(), kyString::UTF8Encoding); }
    kyString::IString builtInTextureFolder() override
    {
        return kyString::IString(builtIn.c_str(), kyString::UTF8Encoding);
    }
    void registerImportedImage(const kyString::IString& name, bool asGrain) override
    {
        registered.push_back(std::string(name.asUTF8()) + (asGrain ? " grain" : " stamp"));
    }
    std::string user;
    std::string builtIn;
    std::vector<std::string> registered;
};

// Every path below root (links not followed), relative to it.
inline std::set<std::string> treeBelow(const std::string& root)
{
    static std::set<std::string>* collected;
    static size_t prefix;
    std::set<std::string> paths;
    collected = &paths;
    prefix = root.size();
    ::nftw(
        root.c_str(),
        [](const char* path, const struct stat*, int, struct FTW*) {
            collected->insert(std::string(path).substr(prefix));
            return 0;
        },
        16, FTW_PHYS);
    return paths;
}

// The temporary folder moved into the scratch folder for one test.
class ScratchTemp {
public:
    explicit ScratchTemp(const ScratchDir& dir) : path(dir / "tmp")
    {
        ::mkdir(path.c_str(), 0700);
        const char* old = std::getenv("TMPDIR");
        saved = old ? old : "";
        ::setenv("TMPDIR", path.c_str(), 1);
    }
    ~ScratchTemp() { ::setenv("TMPDIR", saved.c_str(), 1); }
    std::string path;
    std::string saved;
};
