/*
 * Writes and unpacks zip archives through minizip. Writing runs create, addFile for each file,
 * then close, and m_writer is non-null only between the first and the last. An extraction opens
 * its own Reader on the path, tests the declared sizes against the limits before it opens the
 * destination, and hands items to extractCurrent. That checks the name, the kind and the
 * compression method before inflateCurrent writes any data. A failed extraction leaves its reason
 * in the last error, while the writing methods only return false.
 */
#include "fileformats/zip/win_zip_file.h"

#include "fileformats/zip/zip_entry_name.h"
#include "fileformats/zip/zip_item.h"
#include "fileformats/zip/zip_limits.h"
#include "foundation/files/confined_extract.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <vector>

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

namespace {

constexpr size_t kChunk = 64 * 1024;
constexpr unsigned long kUnixHost = 3;
// The type bits of a Unix st_mode, which items made on a Unix host carry in the upper 16 bits of
// external_fa.
constexpr unsigned long kFileType = 0170000;
constexpr unsigned long kRegularFile = 0100000;
constexpr unsigned long kFolder = 0040000;
constexpr unsigned long kUtf8NamesFlag = 0x800;

std::string lastComponent(const std::string& path)
{
    // Both separators count, so "sets/a\b.abr" gives "b.abr". A path that ends in a separator
    // gives an empty name, which addFile refuses.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isAscii(const std::string& text)
{
    for (unsigned char c : text)
        if (c >= 0x80)
            return false;
    return true;
}

// The destination folder, created when it is missing.
int openDestination(const kyString::IString& destination)
{
    // Only the last folder of the path is made; a missing parent leaves -1. A plain file at the
    // path fails with ENOTDIR and so never reaches mkdir. The caller closes the descriptor.
    const char* path = destination.asUTF8();
    int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && ::mkdir(path, 0755) == 0)
        fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd;
}

// minizip cannot open an archive whose end record starts the file, which is
// exactly an archive without items; such an archive has nothing to extract.
bool isEmptyArchive(const kyString::IString& archive)
{
    constexpr size_t kEndRecord = 22;
    std::FILE* file = std::fopen(archive.asUTF8(), "rb");
    if (!file)
        return false;
    // One byte more than the longest end record, 22 bytes plus a 65535-byte comment. A longer file
    // fills the buffer, and its 65536 bytes after the record can never equal a 16-bit comment
    // length.
    unsigned char record[kEndRecord + 0xFFFF + 1];
    const size_t size = std::fread(record, 1, sizeof record, file);
    std::fclose(file);
    auto u16 = [&](size_t at) { return static_cast<size_t>(record[at] | (record[at + 1] << 8)); };
    // The size test must come first, since it keeps u16 within the bytes actually read. Offsets 8
    // and 10 hold the item counts and 20 the comment length, which has to account for the rest of
    // the file: a bare 22-byte record needs 0.
    return size >= kEndRecord && record[0] == 'P' && record[1] == 'K' && record[2] == 5 && record[3] == 6 &&
           u16(8) == 0 && u16(10) == 0 && u16(20) == size - kEndRecord;
}

// Closes the archive on every return path of an extraction. Don't copy it: both copies would close
// the same handle.
struct Reader {
    explicit Reader(const kyString::IString& archive) : handle(unzOpen64(archive.asUTF8())) {}
    ~Reader()
    {
        if (handle)
            unzClose(handle);
    }
    unzFile handle;
};

// Links and device entries are never created, whatever their name.
bool isPlainItem(const unz_file_info64& info)
{
    // The upper byte of the version names the host that made the item, and only the Unix host's
    // attributes are read as a mode here. A symbolic link with mode 0120777 masks to 0120000 and
    // is refused; a type of 0 means none was recorded and passes.
    if ((info.version >> 8) != kUnixHost)
        return true;
    const unsigned long type = (info.external_fa >> 16) & kFileType;
    return type == 0 || type == kRegularFile || type == kFolder;
}

std::string entry(const std::string& name) { return "entry '" + kyZipItem::quotedName(name) + "'"; }

// Inflates the current item into fd; the output may not exceed the size the
// archive declares, and its length and checksum must match the declared
// ones. writeFailed tells a failed write from damaged data.
bool inflateCurrent(unzFile handle, const unz_file_info64& info, int fd, bool& writeFailed)
{
    if (unzOpenCurrentFile(handle) != UNZ_OK)
        return false;
    std::vector<char> buffer(kChunk);
    ZPOS64_T total = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    bool ok = true;
    for (;;) {
        const int n = unzReadCurrentFile(handle, buffer.data(), static_cast<unsigned>(buffer.size()));
        // Zero is the end of the item, a negative value an error from minizip.
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        total += static_cast<ZPOS64_T>(n);
        // Tested before the write, so the chunk that goes over is dropped whole. With 100000 bytes
        // declared and two full chunks of 65536, the total reaches 131072 and only the first chunk
        // gets to fd.
        if (total > info.uncompressed_size) {
            ok = false;
            break;
        }
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(n));
        // write may take fewer bytes than asked, so the loop resumes at done. A result of zero
        // counts as a failure, otherwise the loop could spin forever.
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t written = ::write(fd, buffer.data() + done, static_cast<size_t>(n - done));
            if (written < 0 && errno == EINTR)
                continue;
            ok = written > 0;
            writeFailed = !ok;
            done += written > 0 ? written : 0;
        }
        if (!ok)
            break;
    }
    // Reached after failures too, so the item doesn't stay open in the handle. The total is
    // compared again below because a stream that ends early passes the check inside the loop.
    const int closed = unzCloseCurrentFile(handle);
    return ok && closed == UNZ_OK && total == info.uncompressed_size && crc == info.crc;
}

// Extracts the current item to destination joined with name; when it
// cannot, error says why.
bool extractCurrent(unzFile handle, const kyZipItem::Item& item, const std::string& name, int destinationFd,
                    std::string& error)
{
    // The name parameter decides where the item lands, while messages quote item.name. The checks
    // on name, kind and method all precede openFolders, so a refused item leaves no folders
    // behind.
    kyZipEntryName::Steps steps;
    if (!kyZipEntryName::split(name, steps)) {
        error = "refused: " + entry(item.name) + " would be written outside the destination folder";
        return false;
    }
    if (!isPlainItem(item.info)) {
        error = "refused: " + entry(item.name) + " is a link or a device";
        return false;
    }
    error = kyZipItem::unsupportedReason(item);
    if (!error.empty())
        return false;
    const int folderFd = kyConfinedExtract::openFolders(destinationFd, steps.folders);
    if (folderFd < 0) {
        error = "cannot make the folders of " + entry(item.name) + " in the destination folder";
        return false;
    }
    bool ok = true;
    bool writeFailed = false;
    // An empty leaf is a folder item, for which openFolders has already done all the work.
    if (!steps.leaf.empty())
        ok = kyConfinedExtract::writeFile(folderFd, steps.leaf,
                                          [&](int fd) { return inflateCurrent(handle, item.info, fd, writeFailed); });
    ::close(folderFd);
    if (!ok)
        error = (writeFailed ? "cannot write " : "damaged ") + entry(item.name);
    return ok;
}

// Counts every item of the archive; false when one cannot be read or the
// items break the limits.
bool checkAllItems(unzFile handle, ZPOS64_T count, kyZipLimitCheck& check)
{
    // The declared count is tested first, so an archive with too many items is refused without
    // walking them.
    if (!check.itemCount(count))
        return false;
    for (ZPOS64_T index = 0; index < count; ++index) {
        kyZipItem::Item item;
        // minizip keeps a cursor in the directory: the first pass rewinds it and later ones step
        // on. All items go to the same check because the total limit applies to their sum.
        if ((index == 0 ? unzGoToFirstFile(handle) : unzGoToNextFile(handle)) != UNZ_OK ||
            !kyZipItem::readCurrent(handle, item) ||
            !check.add(item.name, item.info.compressed_size, item.info.uncompressed_size))
            return false;
    }
    return true;
}

// The size of the archive file; an archive that cannot be measured counts
// as holding nothing, so that no item passes the ratio.
std::uint64_t archiveBytes(const kyString::IString& archive)
{
    struct stat status;
    return ::stat(archive.asUTF8(), &status) == 0 && status.st_size > 0 ? std::uint64_t(status.st_size) : 0;
}

const char* const kNotAnArchive = "not a zip archive, or a damaged one";
const char* const kNoDestination = "cannot make the destination folder";

}  // namespace

kyWinZIPFile::kyWinZIPFile(const kyString::IString& path) : kyZIPFile(path) {}

kyWinZIPFile::~kyWinZIPFile()
{
    // The result is lost here, so a caller who must know that the archive was finished calls close
    // itself.
    if (m_writer)
        close();
}

bool kyWinZIPFile::create()
{
    // A second create would overwrite m_writer and lose the unfinished archive's handle.
    if (m_writer)
        return false;
    // This mode replaces a file that already exists at the path.
    m_writer = zipOpen64(path().asUTF8(), APPEND_STATUS_CREATE);
    return m_writer != nullptr;
}

bool kyWinZIPFile::addFile(const kyString::IString& filePath)
{
    if (!m_writer)
        return false;
    const std::string source = filePath.asUTF8();
    const std::string name = lastComponent(source);
    struct stat status;
    // stat follows symbolic links, so a link to a regular file is added with its target's content.
    if (name.empty() || ::stat(source.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    std::FILE* in = std::fopen(source.c_str(), "rb");
    if (!in)
        return false;

    zip_fileinfo info = {};
    struct tm local;
    // If the conversion fails the date fields stay zero. Months count from 0 in both structures,
    // but tm_year counts from 1900, so 124 becomes 2024.
    if (localtime_r(&status.st_mtime, &local)) {
        info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
        info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
        info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
        info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
        info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
        info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    }
    // Items get mode 0644 whatever the source has, shifted to where isPlainItem looks for it.
    info.external_fa = (kRegularFile | 0644) << 16;
    // Needed before any data is written, because the local header comes first. The value
    // 0xFFFFFFFF is itself the Zip64 mark, so a file of exactly 4294967295 bytes already needs the
    // larger format, and one byte less doesn't.
    const int zip64 = static_cast<unsigned long long>(status.st_size) >= 0xFFFFFFFFull ? 1 : 0;
    // Negative window bits select raw deflate without a zlib header, as zip requires. The version
    // value holds the host in its upper byte and 20, for version 2.0, in the lower. The UTF-8 flag
    // is left off for ASCII names, which read the same either way.
    bool ok = zipOpenNewFileInZip4_64(m_writer, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                      Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr,
                                      0, (kUnixHost << 8) | 20, isAscii(name) ? 0 : kUtf8NamesFlag, zip64) == ZIP_OK;
    if (ok) {
        std::vector<char> buffer(kChunk);
        size_t n;
        while (ok && (n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0)
            ok = zipWriteInFileInZip(m_writer, buffer.data(), static_cast<unsigned>(n)) == ZIP_OK;
        // fread returns 0 both at the end and on an error; ferror tells them apart.
        ok = !std::ferror(in) && ok;
        // The call stands left of && so that the item is closed even when ok is already false.
        ok = zipCloseFileInZip(m_writer) == ZIP_OK && ok;
    }
    std::fclose(in);
    return ok;
}

bool kyWinZIPFile::close()
{
    if (!m_writer)
        return false;
    const int result = zipClose(m_writer, nullptr);
    // Cleared even when zipClose fails, because the handle is gone by then. This keeps the
    // destructor from closing it twice and lets create run again.
    m_writer = nullptr;
    return result == ZIP_OK;
}

bool kyWinZIPFile::extractAll(const kyString::IString& destination)
{
    clearLastError();
    Reader reader(path());
    if (!reader.handle) {
        // A null handle may also mean a missing or damaged file, so only a proven empty archive
        // counts as success. The destination folder isn't created in that case.
        if (isEmptyArchive(path()))
            return true;
        setLastError(kNotAnArchive);
        return false;
    }
    unz_global_info64 global;
    if (unzGetGlobalInfo64(reader.handle, &global) != UNZ_OK) {
        setLastError(kNotAnArchive);
        return false;
    }
    // A full pass over the directory before the destination is opened, so a limit broken by the
    // last item still stops the first from being written.
    kyZipLimitCheck check(limits(), archiveBytes(path()));
    if (!checkAllItems(reader.handle, global.number_entry, check)) {
        // An empty message means that no limit was broken but an item could not be read.
        setLastError(check.message().empty() ? kNotAnArchive : check.message());
        return false;
    }
    const int destinationFd = openDestination(destination);
    if (destinationFd < 0) {
        setLastError(kNoDestination);
        return false;
    }
    std::string error;
    bool ok = true;
    // The second pass rewinds the cursor that checkAllItems left at the end. Items extracted
    // before a failure stay on disk.
    for (ZPOS64_T index = 0; ok && index < global.number_entry; ++index) {
        kyZipItem::Item item;
        ok = (index == 0 ? unzGoToFirstFile(reader.handle) : unzGoToNextFile(reader.handle)) == UNZ_OK &&
             kyZipItem::readCurrent(reader.handle, item);
        if (!ok)
            error = kNotAnArchive;
        else
            ok = extractCurrent(reader.handle, item, item.name, destinationFd, error);
    }
    ::close(destinationFd);
    if (!ok)
        setLastError(error);
    return ok;
}

bool kyWinZIPFile::extractItem(const kyString::IString& itemName, const kyString::IString& destination)
{
    clearLastError();
    Reader reader(path());
    if (!reader.handle) {
        setLastError(kNotAnArchive);
        return false;
    }
    kyString::IString wanted(itemName);
    wanted.toLower();
    for (int result = unzGoToFirstFile(reader.handle); result == UNZ_OK; result = unzGoToNextFile(reader.handle)) {
        kyZipItem::Item item;
        if (!kyZipItem::readCurrent(reader.handle, item)) {
            setLastError(kNotAnArchive);
            return false;
        }
        kyString::IString stored(item.name.c_str(), kyString::UTF8Encoding);
        stored.toLower();
        // The first match in directory order wins: with "A.txt" and "a.txt" stored, either
        // spelling extracts whichever comes first.
        if (stored.length() != wanted.length() || std::u16string(stored.c_str()) != std::u16string(wanted.c_str()))
            continue;
        // Only the matched item is added, so the sizes of the others don't count against the
        // limits.
        kyZipLimitCheck check(limits(), archiveBytes(path()));
        if (!check.add(item.name, item.info.compressed_size, item.info.uncompressed_size)) {
            setLastError(check.message());
            return false;
        }
        const int destinationFd = openDestination(destination);
        if (destinationFd < 0) {
            setLastError(kNoDestination);
            return false;
        }
        std::string error;
        // The caller's spelling names the output: "Sets/Oak.abr" asked for as "sets/oak.abr" is
        // written as the latter.
        const bool ok = extractCurrent(reader.handle, item, itemName.asUTF8(), destinationFd, error);
        ::close(destinationFd);
        if (!ok)
            setLastError(error);
        return ok;
    }
    setLastError("no " + entry(itemName.asUTF8()) + " in the archive");
    return false;
}
