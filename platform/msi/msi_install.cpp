// Installing a package: its files from its cabinets into the folders its
// Directory table names below the install scope's prefix, its shortcuts as
// desktop entries, its file types as MIME associations, its other registry
// rows into the store, and the product recorded where installers look.
#include "platform/msi/msi_api.h"
#include "platform/msi/msi_desktop.h"
#include "platform/msi/msi_export.h"
#include "platform/msi/msi_files.h"
#include "platform/msi/msi_handles.h"
#include "platform/msi/msi_package_open.h"
#include "platform/msi/msi_remove.h"
#include "platform/msi/msi_store.h"
#include "platform/msi/msi_tables.h"
#include "platform/msi/msi_text.h"
#include "platform/msi/msi_ui.h"

#include <libgcab.h>
#include <libmsi.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>

using namespace msi;

namespace {

// The root is a folder the scope or a property chose and is used as it stands; the names below it
// come from the package and are checked one by one. Keeping them apart lets InstallTransaction
// refuse links below the root. Root "/opt/q" with {"bin", "a"} gives "/opt/q/bin/a".
struct Location {
    std::string root;
    std::vector<std::string> names;
    std::string path() const
    {
        std::string p = root;
        for (const std::string& name : names)
            p += "/" + name;
        return p;
    }
};

// One row of the File table. The key is also the file's name inside the cabinet, and directory is
// a key into directories_. An empty staged means that no cabinet has delivered the file yet.
struct PackageFile {
    std::string key;
    std::string name;
    std::string directory;
    long long size = 0;
    std::string staged;
};

// Parent rows can form a loop, such as A below B below A; this bound ends the recursion in
// resolve().
constexpr int kMaxDirectoryDepth = 64;

std::string nowText()
{
    char text[16];
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    std::strftime(text, sizeof text, "%H:%M:%S", &parts);
    return text;
}

std::string lower(std::string text)
{
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 would be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Carries out one installation. The steps fill the maps that later steps read, so their order in
// run() matters: properties, scope, directories, files, staging, copying, then shortcuts, registry
// rows and the product record.
class Installer {
public:
    Installer(LibmsiDatabase* database, std::string package, std::map<std::string, std::string> arguments)
        : database_(database), package_(std::move(package)), arguments_(std::move(arguments))
    {}
    // This body deletes the staging folder, with any backups in it, before the destructor of
    // transaction_ runs. Each way out of run() after the transaction is created must therefore
    // commit or roll back first.
    ~Installer()
    {
        if (!staging_.empty())
            removeTree(staging_);
    }

    MSIUINT run();

private:
    // Leaves the text both as the thread's last error and as a message to the user interface, and
    // returns the code so that a caller can report and leave in one statement.
    MSIUINT fail(MSIUINT code, const std::string& text)
    {
        setLastError(code, text);
        sendMessage(kMessageError, text);
        return code;
    }
    std::string property(const std::string& name) const
    {
        // The command line wins over the package's Property table, even with an empty value. A
        // name found in neither gives an empty text.
        auto it = arguments_.find(name);
        if (it != arguments_.end())
            return it->second;
        it = properties_.find(name);
        return it == properties_.end() ? std::string() : it->second;
    }
    bool resolveDirectories();
    bool resolve(const std::string& key, int depth, Location& out);
    bool readFiles();
    bool extractCabinets();
    bool extractCabinet(GInputStream* stream);
    MSIUINT copyFiles();
    std::string format(const std::string& text) const;
    bool writeShortcutsAndTypes();
    bool writeRegistryRows();
    bool registerProduct();
    void removeReplacedProduct(const RegisteredProduct& old);

    // Borrowed: the caller releases the database after the installer is gone.
    LibmsiDatabase* database_;
    std::string package_;
    std::map<std::string, std::string> arguments_;
    std::map<std::string, std::string> properties_;
    InstallScope scope_;
    std::string staging_;
    std::unique_ptr<InstallTransaction> transaction_;
    std::map<std::string, std::pair<std::string, std::string>> directoryRows_;  // key → parent, DefaultDir
    // Both the result of resolveDirectories() and the cache that resolve() consults, so a shared
    // parent is worked out once.
    std::map<std::string, Location> directories_;
    // Its elements must not move during extraction, since pickFile derives the staged names from
    // their positions.
    std::vector<PackageFile> files_;
    std::map<std::string, std::string> filePaths_;  // file key → installed path
    std::vector<std::string> desktopFiles_;
    std::map<std::string, std::string> keyPaths_;  // component → its key file
};

// Finds a folder by first resolving its parent. With TARGETDIR at /opt/q, a row Bin with parent
// TARGETDIR and DefaultDir "BIN~1|bin" becomes root /opt/q with names {"bin"}. False means that
// the folder has no usable place, and nothing is cached for it.
bool Installer::resolve(const std::string& key, int depth, Location& out)
{
    auto known = directories_.find(key);
    if (known != directories_.end()) {
        out = known->second;
        return true;
    }
    if (depth > kMaxDirectoryDepth)
        return false;
    // The install folder and the root are the scope's prefix unless the
    // command line names others.
    if (key == "TARGETDIR" || key == "INSTALLDIR") {
        const std::string given = property(key);
        // A given folder counts only when it is an absolute path; an empty or relative value falls
        // back to the prefix.
        out = Location{given.empty() || given[0] != '/' ? scope_.prefix : given, {}};
        directories_[key] = out;
        return true;
    }
    auto row = directoryRows_.find(key);
    // A row without a parent, or one that is its own parent, is a root. Roots other than the two
    // keys handled above have no place in the scope and are refused.
    if (row == directoryRows_.end() || row->second.first.empty() || row->second.first == key)
        return false;
    Location parent;
    if (!resolve(row->second.first, depth + 1, parent))
        return false;
    const std::string name = longName(row->second.second);
    out = parent;
    // The name "." means that the folder is the same as its parent, so no component is added.
    if (name != ".") {
        if (!isSafeName(name))
            return false;
        out.names.push_back(name);
    }
    directories_[key] = out;
    return true;
}

bool Installer::resolveDirectories()
{
    for (const Row& row : queryRows(database_, "SELECT `Directory`, `Directory_Parent`, `DefaultDir` FROM `Directory`"))
        if (row.size() == 3)
            directoryRows_[row[0]] = {row[1], row[2]};
    for (const auto& row : directoryRows_) {
        // Every name is checked, also those the scope's folders stand in for.
        const std::string name = longName(row.second.second);
        if (name != "." && !isSafeName(name))
            return false;
        // The result is dropped here because resolve() has stored it in directories_. One folder
        // that cannot be resolved fails the package, even if no file uses it.
        Location location;
        if (!resolve(row.first, 0, location))
            return false;
    }
    return true;
}

bool Installer::readFiles()
{
    // Maps each component to its folder, as File rows name a component rather than a directory.
    // resolveDirectories() has to run before this method, because each file's folder is looked up
    // in directories_.
    std::map<std::string, std::string> componentFolders;
    for (const Row& row : queryRows(database_, "SELECT `Component`, `Directory_`, `KeyPath` FROM `Component`"))
        if (row.size() == 3) {
            componentFolders[row[0]] = row[1];
            // Kept for writeShortcutsAndTypes(), which starts an advertised shortcut through its
            // component's key file.
            keyPaths_[row[0]] = row[2];
        }
    for (const Row& row :
         queryRows(database_, "SELECT `File`, `Component_`, `FileName`, `FileSize` FROM `File` ORDER BY `Sequence`")) {
        if (row.size() != 4)
            return false;
        PackageFile file;
        file.key = row[0];
        file.name = longName(row[2]);
        // A component missing from the table yields an empty key here, which then has to pass the
        // directories_ test below like any other.
        file.directory = componentFolders[row[1]];
        file.size = std::atoll(row[3].c_str());
        if (!isSafeName(file.name) || !directories_.count(file.directory))
            return false;
        files_.push_back(file);
    }
    return true;
}

// Called by libgcab for each file in a cabinet; TRUE extracts it and FALSE skips it. A cabinet
// entry that no File row names is skipped, and so is a second entry with a name already staged.
gboolean pickFile(GCabFile* file, gpointer context)
{
    auto* files = static_cast<std::vector<PackageFile>*>(context);
    const char* name = gcab_file_get_name(file);
    for (PackageFile& wanted : *files)
        if (name && wanted.key == name && wanted.staged.empty()) {
            // Staged under a name of ours; the cabinet's name is never a path.
            wanted.staged = "file-" + std::to_string(&wanted - files->data());
            gcab_file_set_extract_name(file, wanted.staged.c_str());
            return TRUE;
        }
    return FALSE;
}

bool Installer::extractCabinet(GInputStream* stream)
{
    GError* error = nullptr;
    GCabCabinet* cabinet = gcab_cabinet_new();
    GFile* folder = g_file_new_for_path(staging_.c_str());
    // Extraction runs only after a successful load, so error is set by one call at most. The
    // stream still belongs to the caller.
    bool ok = gcab_cabinet_load(cabinet, stream, nullptr, &error) &&
              gcab_cabinet_extract_simple(cabinet, folder, pickFile, &files_, nullptr, &error);
    if (error)
        g_error_free(error);
    g_object_unref(folder);
    g_object_unref(cabinet);
    return ok;
}

bool Installer::extractCabinets()
{
    // "#data.cab" names a stream inside the package, stored here as "data.cab"; a plain name is a
    // cabinet file beside the package. Sorting all rows first lets a bad name stop the work before
    // anything is extracted.
    std::set<std::string> embedded;
    std::vector<std::string> external;
    for (const Row& row : queryRows(database_, "SELECT `Cabinet` FROM `Media`")) {
        if (row.empty() || row[0].empty())
            continue;
        if (row[0][0] == '#')
            embedded.insert(row[0].substr(1));
        else if (isSafeName(row[0]))
            external.push_back(row[0]);
        else
            return false;
    }
    if (!embedded.empty()) {
        GError* error = nullptr;
        LibmsiQuery* view = libmsi_query_new(database_, "SELECT `Name`, `Data` FROM `_Streams`", &error);
        if (!view || !libmsi_query_execute(view, nullptr, &error)) {
            if (error)
                g_error_free(error);
            if (view)
                g_object_unref(view);
            return false;
        }
        bool ok = true;
        // Each fetched record, its name and its stream are owned by this loop and released in
        // every round. A listed stream that does not turn up is noticed by the check at the end,
        // since its files stay unstaged.
        while (LibmsiRecord* record = libmsi_query_fetch(view, &error)) {
            gchar* name = libmsi_record_get_string(record, 1);
            if (name && embedded.count(name)) {
                GInputStream* stream = libmsi_record_get_stream(record, 2);
                // ok stands last so that a later success cannot hide an earlier failure.
                ok = stream && extractCabinet(stream) && ok;
                if (stream)
                    g_object_unref(stream);
            }
            g_free(name);
            g_object_unref(record);
        }
        if (error)
            g_error_free(error);
        g_object_unref(view);
        if (!ok)
            return false;
    }
    // "/tmp/a.msi" gives "/tmp/". Without a slash, rfind returns npos and adding 1 makes 0, so the
    // folder is empty and the cabinet is looked up relative to the working directory.
    const std::string folder = package_.substr(0, package_.rfind('/') + 1);
    for (const std::string& name : external) {
        GFile* file = g_file_new_for_path((folder + name).c_str());
        GFileInputStream* stream = g_file_read(file, nullptr, nullptr);
        const bool ok = stream && extractCabinet(G_INPUT_STREAM(stream));
        if (stream)
            g_object_unref(stream);
        g_object_unref(file);
        if (!ok)
            return false;
    }
    // Each File row must have been delivered by some cabinet; a package without File rows passes.
    return std::all_of(files_.begin(), files_.end(), [](const PackageFile& f) { return !f.staged.empty(); });
}

bool looksExecutable(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    // The zeros stand in for bytes that a file shorter than four bytes does not supply, so the
    // comparisons read defined values.
    char head[4] = {0, 0, 0, 0};
    in.read(head, 4);
    // Scripts starting with "#!" and ELF programs get the execute permission. The literal is split
    // because E is a hexadecimal digit and would otherwise be read as part of the \x7f escape.
    return (head[0] == '#' && head[1] == '!') || std::memcmp(head,
                                                             "\x7f"
                                                             "ELF",
                                                             4) == 0;
}

MSIUINT Installer::copyFiles()
{
    // Taken from the table's sizes, the same figures reported per file below, so the steps add up
    // to the total: files of 100 and 250 announce 350 and then advance by 100 and 250.
    long long total = 0;
    for (const PackageFile& file : files_)
        total += file.size;
    sendMessage(kMessageActionStart, "Action " + nowText() + ": InstallFiles. Copying new files");
    sendMessage(kMessageProgress, "1: 0 2: " + std::to_string(total) + " 3: 0 4: 0");
    for (const PackageFile& file : files_) {
        // A copy, because the file name is appended to it; a reference would change the folder in
        // directories_ for the files that follow.
        Location target = directories_[file.directory];
        sendMessage(kMessageActionData,
                    "File: " + file.name + ", Directory: " + target.path() + ", Size: " + std::to_string(file.size));
        const std::string staged = staging_ + "/" + file.staged;
        target.names.push_back(file.name);
        if (!transaction_->install(staged, target.root, target.names, looksExecutable(staged)))
            return fail(kInstallFailure, "Could not write " + target.path());
        // Recorded for format(), which turns [#key] into this path.
        filePaths_[file.key] = target.path();
        // A cancel is noticed after the file has been placed; run() then rolls that file back
        // together with the others.
        if (sendMessage(kMessageProgress, "1: 2 2: " + std::to_string(file.size)) == kIdCancel)
            return kInstallUserExit;
    }
    return kSuccess;
}

// [#file] is an installed file, [DIRECTORY] a folder (with its trailing
// separator), [Property] a property; anything else is left out.
std::string Installer::format(const std::string& text) const
{
    // One pass from left to right, so inserted values are not expanded again. With Bin at
    // /opt/q/bin, "[Bin]tool" becomes "/opt/q/bin/tool". A "[" without a later "]" is copied as it
    // is, and a folder takes precedence over a property of the same name.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t close = text[i] == '[' ? text.find(']', i) : std::string::npos;
        if (close == std::string::npos) {
            out += text[i];
            continue;
        }
        const std::string token = text.substr(i + 1, close - i - 1);
        if (!token.empty() && token[0] == '#') {
            auto it = filePaths_.find(token.substr(1));
            out += it == filePaths_.end() ? std::string() : it->second;
        } else if (directories_.count(token)) {
            out += directories_.at(token).path() + "/";
        } else {
            out += property(token);
        }
        // The loop's own increment then steps past the closing bracket.
        i = close;
    }
    return out;
}

// Needs the paths that copyFiles() recorded, since shortcut targets and open commands refer to
// installed files.
bool Installer::writeShortcutsAndTypes()
{
    // File types: HKCR\.ext → ProgId, with its "Content Type".
    std::vector<FileTypeRegistration> types;
    std::map<std::string, std::string> progIds;
    std::string openCommand;
    const auto rows = queryRows(database_, "SELECT `Root`, `Key`, `Name`, `Value` FROM `Registry`");
    for (const Row& row : rows) {
        if (row.size() != 4 || row[0] != "0")
            continue;
        // The key must be the bare extension, so ".tif" is taken and a subkey such as ".tif\shell"
        // is not. The extension is lowered before it becomes a glob pattern.
        if (!row[1].empty() && row[1][0] == '.' && lower(row[2]) == "content type" &&
            row[1].find('\\') == std::string::npos)
            types.push_back({lower(row[1]), format(row[3])});
        // An empty name is the key's default value, which holds the command. If several rows
        // match, the last one is kept.
        if (lower(row[1]).find("\\shell\\open\\command") != std::string::npos && row[2].empty())
            openCommand = format(row[3]);
    }
    std::vector<std::string> mimeTypes;
    // Several extensions may share one type: .tif and .tiff both give image/tiff, which is listed
    // once.
    for (const FileTypeRegistration& type : types)
        if (std::find(mimeTypes.begin(), mimeTypes.end(), type.contentType) == mimeTypes.end())
            mimeTypes.push_back(type.contentType);

    const std::string applications = scope_.dataHome + "/applications";
    // The transaction opens its root folder but does not create it, so the folder has to exist
    // before writeText is called.
    if (!makeFolders(applications))
        return false;
    for (const Row& row : queryRows(database_,
                                    "SELECT `Shortcut`, `Name`, `Target`, `Arguments`, `Description`, "
                                    "`Component_` FROM `Shortcut`")) {
        if (row.size() != 6)
            return false;
        // Turns the shortcut's key into a plain file name: "My App" becomes "my-app", and the
        // entry "quillmarch-my-app.desktop".
        std::string id;
        for (char c : lower(row[0]))
            id += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '-';
        // An advertised shortcut names a feature: it starts its component's key file.
        std::string program = format(row[2]);
        // A feature name such as "Complete" has no brackets and formats to itself, without a
        // leading slash. If the key file was not installed either, the second attempt gives an
        // empty text and the check below refuses the shortcut.
        if (program.empty() || program[0] != '/')
            program = format("[#" + keyPaths_[row[5]] + "]");
        if (id.empty() || program.empty() || program[0] != '/')
            return false;
        // The program that opens the registered types opens them from the desktop too.
        const bool opensTypes = !openCommand.empty() && openCommand.find(program) != std::string::npos;
        const std::string file = "quillmarch-" + id + ".desktop";
        const std::string entry = desktopEntry(longName(row[1]), format(row[4]), program, format(row[3]),
                                               opensTypes ? mimeTypes : std::vector<std::string>());
        if (!transaction_->writeText(entry, applications, {file}))
            return false;
        if (opensTypes)
            desktopFiles_.push_back(file);
    }
    if (types.empty())
        return true;
    // Only types that the shared MIME database lacks are declared, so existing descriptions are
    // left alone.
    std::vector<FileTypeRegistration> unknown;
    for (const FileTypeRegistration& type : types)
        if (!mimeTypeKnown(type.contentType, scope_.dataHome))
            unknown.push_back(type);
    if (!unknown.empty()) {
        const std::string packages = scope_.dataHome + "/mime/packages";
        if (!makeFolders(packages))
            return false;
        if (!transaction_->writeText(mimePackage(unknown), packages, {"quillmarch-types.xml"}))
            return false;
        // Runs after the package file is in place, because the tool builds the database from that
        // folder. Its exit status is not used, so a desktop without the tool does not fail the
        // installation.
        runTool({"update-mime-database", scope_.dataHome + "/mime"});
    }
    // Comes after the database update so that new types are known by then. One call names all
    // types, as in "xdg-mime default x.desktop image/tiff image/png".
    for (const std::string& desktop : desktopFiles_) {
        std::vector<std::string> argv = {"xdg-mime", "default", desktop};
        argv.insert(argv.end(), mimeTypes.begin(), mimeTypes.end());
        runTool(argv);
    }
    return true;
}

bool Installer::writeRegistryRows()
{
    for (const Row& row : queryRows(database_, "SELECT `Root`, `Key`, `Name`, `Value` FROM `Registry`")) {
        // Classes rows became MIME associations; user rows are the user's own
        // business; the rest go to the scope's machine store.
        if (row.size() != 4 || row[0] == "0" || row[0] == "1")
            continue;
        // Key, name and value may each hold bracketed references, so this too has to follow
        // copyFiles().
        if (!writeValue(toUtf16(format(row[1])), toUtf16(format(row[2])), toUtf16(format(row[3]))))
            return false;
    }
    return true;
}

// Keeps a copy of the package and a list of the written files, then writes the product's entries
// to the store. run() has already checked that the product code can serve as a file name.
bool Installer::registerProduct()
{
    const std::string code = property("ProductCode");
    if (!makeFolders(scope_.packageCache))
        return false;
    const std::string kept = scope_.packageCache + "/" + code + ".msi";
    if (!copyFile(package_, kept))
        return false;
    // One path per line. The list is complete only because the shortcuts and the MIME package have
    // been written by now.
    std::string manifest;
    for (const std::string& file : transaction_->written())
        manifest += file + "\n";
    {
        std::ofstream out(scope_.packageCache + "/" + code + ".files", std::ios::trunc);
        out << manifest;
        if (!out)
            return false;
    }
    // Keeps the hexadecimal digits in their order and drops braces and dashes: "{12AB-34CD}"
    // becomes "12AB34CD".
    std::string squeezed;
    for (char c : code)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            squeezed += c;
    const std::u16string uninstall = std::u16string(kUninstallKey) + u"\\" + toUtf16(code);
    const std::u16string userData = std::u16string(kUserDataKey) + u"\\" + userDataSubkey(scope_.system) +
                                    u"\\Products\\" + toUtf16(squeezed) + u"\\InstallProperties";
    const std::u16string uninstallString = toUtf16("MsiExec.exe /X" + code);
    const std::u16string name = toUtf16(property("ProductName"));
    const std::u16string version = toUtf16(property("ProductVersion"));
    // The chain stops at the first value that cannot be written. UserDataKey stores the path of
    // the second key in the uninstall entry, which links the two.
    return writeValue(uninstall, u"DisplayName", name) && writeValue(uninstall, u"DisplayVersion", version) &&
           writeValue(uninstall, u"Publisher", toUtf16(property("Manufacturer"))) &&
           writeValue(uninstall, u"UninstallString", uninstallString) &&
           writeValue(uninstall, u"InstallLocation", toUtf16(directories_["TARGETDIR"].path())) &&
           writeValue(uninstall, u"UpgradeCode", toUtf16(property("UpgradeCode"))) &&
           writeValue(uninstall, u"UserDataKey", userData) &&
           writeValue(userData, u"UninstallString", uninstallString) &&
           writeValue(userData, u"LocalPackage", toUtf16(kept)) && writeValue(userData, u"DisplayName", name) &&
           writeValue(userData, u"DisplayVersion", version);
}

// A major upgrade: the old product's files that the new one did not write
// go, and so does its record.
void Installer::removeReplacedProduct(const RegisteredProduct& old)
{
    // The set of newly written paths is passed along so that a file present in both versions
    // survives the removal of the old one.
    removeProduct(old, scope_, std::set<std::string>(transaction_->written().begin(), transaction_->written().end()));
}

MSIUINT Installer::run()
{
    // Must come first, because property() reads this map for all that follows.
    properties_ = packageProperties(database_);
    const std::string code = property("ProductCode");
    const std::string version = property("ProductVersion");
    // The code later names files in the package cache, so it must be a single path component; this
    // is settled before anything is written.
    if (code.empty() || !isSafeName(code))
        return fail(kInstallPackageInvalid, "The package has no product code");
    // The scope is settled before directories are resolved, because its prefix is their default
    // root.
    const bool system = property("ALLUSERS") == "1" || systemScopeByDefault();
    scope_ = installScope(system);
    useScopeStore(system);

    // The same code with the same version goes on and installs again over the existing files; a
    // different version under the same code is refused.
    if (auto existing = findProduct(toUtf16(code))) {
        if (toUtf8(existing->version.c_str()) != version)
            return fail(kProductVersion, "Another version of this product is already installed");
    }
    // Products sharing the upgrade code but not the product code are replaced when their version
    // compares lower: installing 1.3 replaces 1.2 and leaves 1.4 alone. They are collected now and
    // removed only after the commit.
    std::vector<RegisteredProduct> replaced;
    for (const RegisteredProduct& other : productsOfUpgradeCode(toUtf16(property("UpgradeCode"))))
        if (other.productCode != toUtf16(code) && compareVersions(toUtf8(other.version.c_str()), version) < 0)
            replaced.push_back(other);

    // The directories come first because readFiles() checks each file's folder against them.
    if (!resolveDirectories() || !readFiles())
        return fail(kInstallPackageInvalid, "The package names a folder or file that cannot be installed");
    char pattern[4096];
    const char* tmp = std::getenv("TMPDIR");
    // TMPDIR is used only when it is an absolute path. Should the text be cut to fit, the pattern
    // loses its closing XXXXXX and mkdtemp refuses it.
    std::snprintf(pattern, sizeof pattern, "%s/qmmsi-XXXXXX", tmp && *tmp == '/' ? tmp : "/tmp");
    if (!mkdtemp(pattern))
        return fail(kInstallFailure, "Could not make a temporary folder");
    // Set once the folder exists, so the destructor has nothing to remove after an earlier return.
    staging_ = pattern;
    if (!extractCabinets())
        return fail(kInstallFailure, "Could not extract the package's files");
    // These two keys are where roots are set; the other folders inherit theirs. The transaction
    // creates folders below a root but expects the root itself to exist.
    for (const auto& entry : directories_)
        if (entry.first == "TARGETDIR" || entry.first == "INSTALLDIR")
            if (!makeFolders(entry.second.root))
                return fail(kInstallFailure, "Could not make " + entry.second.root);

    transaction_ = std::make_unique<InstallTransaction>(staging_);
    const MSIUINT copied = copyFiles();
    if (copied != kSuccess) {
        transaction_->rollback();
        // copyFiles() has already reported a write failure through fail() but returns a cancel
        // without a message, so that one is reported here.
        return copied == kInstallUserExit ? fail(kInstallUserExit, "The installation was cancelled") : copied;
    }
    // registerProduct() stays last so that its file list includes what the steps before it wrote.
    if (!writeShortcutsAndTypes() || !writeRegistryRows() || !registerProduct()) {
        transaction_->rollback();
        return fail(kInstallFailure, "Could not record the installation");
    }
    // The old versions go after the commit, so a failure up to this point leaves them installed.
    transaction_->commit();
    for (const RegisteredProduct& old : replaced)
        removeReplacedProduct(old);
    sendMessage(kMessageInfo, "Product: " + property("ProductName") + " -- Installation completed successfully.");
    return kSuccess;
}

}  // namespace

QM_MSI_EXPORT MSIUINT MsiInstallProductW(const char16_t* package, const char16_t* commandLine)
{
    if (!package)
        return kInvalidParameter;
    const std::string path = fileName(package);
    GError* error = nullptr;
    LibmsiDatabase* database = openPackageDatabase(path, &error);
    if (!database) {
        // The library may fail without setting an error; the path then serves as the text.
        setLastError(kInstallPackageOpenFailed, error ? error->message : path);
        if (error)
            g_error_free(error);
        return kInstallPackageOpenFailed;
    }
    MSIUINT result;
    {
        // The inner block ends the installer's life, and with it the use of the borrowed database,
        // before the database is released below.
        Installer installer(database, path, commandLineProperties(toUtf8(commandLine)));
        result = installer.run();
    }
    g_object_unref(database);
    return result;
}
