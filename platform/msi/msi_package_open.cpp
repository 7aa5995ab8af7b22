#include "platform/msi/msi_package_open.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace msi {
namespace {

// While a package opens, libgsf and libmsi report on the standard error what
// they find wrong in a damaged one (libgsf's "ole_seek_block: assertion ...
// failed", libmsi's "column ... out of range", in libmsi's case without a
// log domain), and the open is refused all the same: the refusal is what
// the caller reports (error 1619). Their messages are therefore dropped for
// the time of an open, the probe child's included. The handlers belong to
// the whole process, so overlapping opens share one installation.
class QuietPackageLibraries {
public:
    QuietPackageLibraries()
    {
        const std::lock_guard<std::mutex> hold(lock());
        if (users()++ > 0)
            return;
        // Every level but the fatal error, which ends the process anyway.
        const auto levels = static_cast<GLogLevelFlags>((G_LOG_LEVEL_MASK & ~G_LOG_LEVEL_ERROR) | G_LOG_FLAG_FATAL |
                                                        G_LOG_FLAG_RECURSION);
        for (const char* domain : kDomains)
            handlers().push_back(g_log_set_handler(domain, levels, drop, nullptr));
    }
    ~QuietPackageLibraries()
    {
        const std::lock_guard<std::mutex> hold(lock());
        if (--users() > 0)
            return;
        for (std::size_t i = 0; i < handlers().size(); ++i)
            g_log_remove_handler(kDomains[i], handlers()[i]);
        handlers().clear();
    }
    QuietPackageLibraries(const QuietPackageLibraries&) = delete;
    QuietPackageLibraries& operator=(const QuietPackageLibraries&) = delete;

private:
    // Null is the messages without a domain.
    static constexpr const char* kDomains[] = {"libgsf:msole", "libgsf", "libmsi", nullptr};

    static void drop(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}
    static std::mutex& lock()
    {
        static std::mutex instance;
        return instance;
    }
    static int& users()
    {
        static int count = 0;
        return count;
    }
    static std::vector<guint>& handlers()
    {
        static std::vector<guint> ids;
        return ids;
    }
};

bool everyStreamOpens(const std::string& file, GError** error)
{
    GsfInput* input = gsf_input_stdio_new(file.c_str(), error);
    if (!input)
        return false;
    GsfInfile* storage = gsf_infile_msole_new(input, error);
    g_object_unref(input);
    if (!storage)
        return false;
    bool readable = true;
    const int count = gsf_infile_num_children(storage);
    for (int i = 0; i < count && readable; ++i) {
        GsfInput* stream = gsf_infile_child_by_index(storage, i);
        readable = stream && gsf_input_name(stream);
        if (stream)
            g_object_unref(stream);
    }
    g_object_unref(storage);
    if (!readable && error && !*error)
        g_set_error_literal(error, g_quark_from_static_string("qm-msi"), 1, "a stream of the package cannot be read");
    return readable;
}

// Every row of the query's answer, every field as text.
void readAll(LibmsiDatabase* database, const std::string& sql, std::vector<std::string>* firstColumn)
{
    LibmsiQuery* query = libmsi_query_new(database, sql.c_str(), nullptr);
    if (!query)
        return;
    if (libmsi_query_execute(query, nullptr, nullptr))
        while (LibmsiRecord* record = libmsi_query_fetch(query, nullptr)) {
            const guint count = libmsi_record_get_field_count(record);
            for (guint i = 1; i <= count; ++i) {
                gchar* text = libmsi_record_get_string(record, i);
                if (i == 1 && text && firstColumn)
                    firstColumn->push_back(text);
                g_free(text);
            }
            g_object_unref(record);
        }
    g_object_unref(query);
}

void readEverything(const std::string& file)
{
    LibmsiDatabase* database = libmsi_database_new(file.c_str(), LIBMSI_DB_FLAGS_READONLY, nullptr, nullptr);
    if (!database)
        return;
    // A damaged package can name a table in its column list but not in its
    // table list, and libmsi parses a query of such a table all the same; the
    // tables the installer queries by name are read whatever the lists say.
    std::vector<std::string> named = {"Property", "Directory", "Component", "File",
                                      "Media",    "Registry",  "Shortcut",  "_Streams"};
    readAll(database, "SELECT `Name` FROM `_Tables`", &named);
    readAll(database, "SELECT `Table` FROM `_Columns`", &named);
    const std::set<std::string> tables(named.begin(), named.end());
    for (const std::string& table : tables)
        if (table.find('`') == std::string::npos)
            readAll(database, "SELECT * FROM `" + table + "`", nullptr);
    if (LibmsiSummaryInfo* summary = libmsi_summary_info_new(database, 0, nullptr)) {
        for (int id = 0; id < 20; ++id) {
            const auto property = static_cast<LibmsiProperty>(id);
            switch (libmsi_summary_info_get_property_type(summary, property, nullptr)) {
            case LIBMSI_PROPERTY_TYPE_STRING:
                libmsi_summary_info_get_string(summary, property, nullptr);
                break;
            case LIBMSI_PROPERTY_TYPE_INT:
                libmsi_summary_info_get_int(summary, property, nullptr);
                break;
            case LIBMSI_PROPERTY_TYPE_FILETIME:
                libmsi_summary_info_get_filetime(summary, property, nullptr);
                break;
            default:
                break;
            }
        }
        g_object_unref(summary);
    }
    g_object_unref(database);
}

#ifdef QM_MSI_KEEP_PROBE_PROCESS
// A fuzz run opens a new package thousands of times, and forking the large
// fuzzing process for each one leaves it at a few packages a second. So there
// one child is forked and kept: it reads through each package it is sent and
// answers with one byte. A package that crashes it is damaged, and the next
// package starts a new child.
class KeptProbe {
public:
    // `probed` is left false when no child could be started.
    bool readsThrough(const std::string& file, bool* probed)
    {
        if (m_child < 0 && !start())
            return true;  // no probe possible: open it as before
        *probed = true;
        const std::uint32_t length = std::uint32_t(file.size());
        char verdict = 0;
        if (sendAll(&length, sizeof length) && sendAll(file.data(), file.size()) &&
            ::recv(m_socket, &verdict, 1, MSG_WAITALL) == 1)
            return verdict == 1;
        stop();
        return false;
    }

private:
    bool start()
    {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            return false;
        const pid_t child = fork();
        if (child < 0) {
            ::close(ends[0]);
            ::close(ends[1]);
            return false;
        }
        if (child == 0) {
            ::close(ends[0]);
            serve(ends[1]);
        }
        ::close(ends[1]);
        m_child = child;
        m_socket = ends[0];
        return true;
    }

    [[noreturn]] static void serve(int socket)
    {
        // A crash here only answers the question: it is not reported as one.
        for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
            std::signal(signal, SIG_DFL);
        std::uint32_t length = 0;
        while (::recv(socket, &length, sizeof length, MSG_WAITALL) == ssize_t(sizeof length)) {
            std::string file(length, '\0');
            if (length > 0 && ::recv(socket, &file[0], length, MSG_WAITALL) != ssize_t(length))
                break;
            readEverything(file);
            const char readable = 1;
            if (::send(socket, &readable, 1, MSG_NOSIGNAL) != 1)
                break;
        }
        _exit(0);
    }

    bool sendAll(const void* bytes, std::size_t size)
    {
        const char* next = static_cast<const char*>(bytes);
        while (size > 0) {
            const ssize_t sent = ::send(m_socket, next, size, MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            next += sent;
            size -= std::size_t(sent);
        }
        return true;
    }

    void stop()
    {
        ::close(m_socket);
        int status = 0;
        while (waitpid(m_child, &status, 0) < 0 && errno == EINTR) {
        }
        m_child = -1;
        m_socket = -1;
    }

    pid_t m_child = -1;
    int m_socket = -1;
};

bool readsThroughInAChild(const std::string& file, bool* probed)
{
    static std::mutex oneAtATime;
    static KeptProbe probe;
    const std::lock_guard<std::mutex> hold(oneAtATime);
    return probe.readsThrough(file, probed);
}
#else
// `probed` is left false when no child could be started.
bool readsThroughInAChild(const std::string& file, bool* probed)
{
    const pid_t child = fork();
    if (child < 0)
        return true;  // no probe possible: open it as before
    if (child == 0) {
        // A crash here only answers the question: it is not reported as one.
        for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
            std::signal(signal, SIG_DFL);
        readEverything(file);
        _exit(0);
    }
    *probed = true;
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
#endif

// What a package file looked like when it was probed: the same file with the
// same size and modification time is taken to be the same package.
struct FileIdentity {
    dev_t device;
    ino_t inode;
    off_t size;
    std::time_t modifiedSeconds;
    long modifiedNanoseconds;

    bool operator<(const FileIdentity& other) const
    {
        return std::tie(device, inode, size, modifiedSeconds, modifiedNanoseconds) <
               std::tie(other.device, other.inode, other.size, other.modifiedSeconds, other.modifiedNanoseconds);
    }
};

// File times advance in coarse steps, so a file rewritten within one step of
// its last change keeps its time. A verdict is remembered only for a file
// whose time lies further back than that.
constexpr std::time_t kSettledSeconds = 2;
// Enough for every package one run of the installer opens.
constexpr std::size_t kMaxRemembered = 256;

std::mutex verdictsLock;
std::map<FileIdentity, bool> verdicts;
std::atomic<std::size_t> probes{0};

// False when the file cannot be examined or changed too recently to be told apart from a later change.
bool settledIdentity(const std::string& file, FileIdentity* identity)
{
    struct stat status;
    if (::stat(file.c_str(), &status) != 0)
        return false;
    *identity = {status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
    timespec now;
    return ::clock_gettime(CLOCK_REALTIME, &now) == 0 && status.st_mtim.tv_sec + kSettledSeconds < now.tv_sec;
}

bool readsThrough(const std::string& file)
{
    FileIdentity before;
    const bool settled = settledIdentity(file, &before);
    if (settled) {
        const std::lock_guard<std::mutex> hold(verdictsLock);
        const auto known = verdicts.find(before);
        if (known != verdicts.end())
            return known->second;
    }
    ++probes;
    bool probed = false;
    const bool readable = readsThroughInAChild(file, &probed);
    // A file that changed while the child read it keeps no verdict.
    FileIdentity after;
    if (probed && settled && settledIdentity(file, &after) && !(before < after) && !(after < before)) {
        const std::lock_guard<std::mutex> hold(verdictsLock);
        if (verdicts.size() >= kMaxRemembered)
            verdicts.clear();
        verdicts[before] = readable;
    }
    return readable;
}

}  // namespace

std::size_t packageProbeCount() { return probes; }

LibmsiDatabase* openPackageDatabase(const std::string& file, GError** error)
{
    const QuietPackageLibraries quiet;
    if (!everyStreamOpens(file, error))
        return nullptr;
    if (!readsThrough(file)) {
        g_set_error_literal(error, g_quark_from_static_string("qm-msi"), 2, "the package is damaged");
        return nullptr;
    }
    return libmsi_database_new(file.c_str(), LIBMSI_DB_FLAGS_READONLY, nullptr, error);
}

}  // namespace msi
