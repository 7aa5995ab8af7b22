#pragma once
// Writing an installation's files: every name from a package is checked
// like a payload path, no link is followed below the install folder, and
// what one run wrote can be taken back.
#include <string>
#include <vector>

namespace msi {

// One component of a path from a package: not empty, not "." or "..", no
// separator of either kind.
bool isSafeName(const std::string& name);
// The long form of a table's file or folder name ("SHORT~1|Long Name"), the
// target part of "target:source".
std::string longName(const std::string& field);

class InstallTransaction {
public:
    explicit InstallTransaction(std::string stagingFolder) : staging_(std::move(stagingFolder)) {}
    InstallTransaction(const InstallTransaction&) = delete;
    InstallTransaction& operator=(const InstallTransaction&) = delete;
    ~InstallTransaction();

    // Places the staged file at root/relative (relative made of safe names),
    // creating folders below root without following links; a file already
    // there is kept aside until commit. False on any failure.
    bool install(const std::string& staged, const std::string& root, const std::vector<std::string>& relative,
                 bool executable);
    // Writes a small text file the same way.
    bool writeText(const std::string& text, const std::string& root, const std::vector<std::string>& relative);
    // Everything written, in order.
    const std::vector<std::string>& written() const { return written_; }

    void commit();
    // Removes what this run wrote and puts back what it replaced.
    void rollback();

private:
    int openFolder(const std::string& root, const std::vector<std::string>& relative, std::string& where);
    bool place(int sourceFd, const std::string& root, const std::vector<std::string>& relative, bool executable);

    std::string staging_;
    std::vector<std::string> written_;
    std::vector<std::string> createdFolders_;
    std::vector<std::pair<std::string, std::string>> keptAside_;  // backup, original
    int backups_ = 0;
    bool done_ = false;
};

// Makes the folder and its parents (paths the scope chose, not the package).
bool makeFolders(const std::string& path);
bool removeTree(const std::string& path);
bool copyFile(const std::string& from, const std::string& to);

}  // namespace msi
