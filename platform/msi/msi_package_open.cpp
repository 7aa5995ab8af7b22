#include "platform/msi/msi_package_open.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

namespace msi {
namespace {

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
    std::vector<std::string> tables;
    readAll(database, "SELECT `Name` FROM `_Tables`", &tables);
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

bool readsThroughInAChild(const std::string& file)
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
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

LibmsiDatabase* openPackageDatabase(const std::string& file, GError** error)
{
    if (!everyStreamOpens(file, error))
        return nullptr;
    if (!readsThroughInAChild(file)) {
        g_set_error_literal(error, g_quark_from_static_string("qm-msi"), 2, "the package is damaged");
        return nullptr;
    }
    return libmsi_database_new(file.c_str(), LIBMSI_DB_FLAGS_READONLY, nullptr, error);
}

}  // namespace msi
