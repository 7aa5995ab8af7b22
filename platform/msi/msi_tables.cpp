#include "platform/msi/msi_tables.h"

#include <libmsi.h>

#include <cstdlib>
#include <sstream>

namespace msi {

std::vector<Row> queryRows(_LibmsiDatabase* database, const char* query)
{
    std::vector<Row> rows;
    GError* error = nullptr;
    LibmsiQuery* view = libmsi_query_new(database, query, &error);
    if (!view || !libmsi_query_execute(view, nullptr, &error)) {
        if (error)
            g_error_free(error);
        if (view)
            g_object_unref(view);
        return rows;
    }
    while (LibmsiRecord* record = libmsi_query_fetch(view, &error)) {
        const guint count = libmsi_record_get_field_count(record);
        Row row(count);
        for (guint i = 1; i <= count; ++i) {
            if (libmsi_record_is_null(record, i))
                continue;
            gchar* text = libmsi_record_get_string(record, i);
            row[i - 1] = text ? text : "";
            g_free(text);
        }
        rows.push_back(std::move(row));
        g_object_unref(record);
    }
    if (error)
        g_error_free(error);
    g_object_unref(view);
    return rows;
}

std::map<std::string, std::string> packageProperties(_LibmsiDatabase* database)
{
    std::map<std::string, std::string> properties;
    for (const Row& row : queryRows(database, "SELECT `Property`, `Value` FROM `Property`"))
        if (row.size() == 2)
            properties[row[0]] = row[1];
    return properties;
}

std::map<std::string, std::string> commandLineProperties(const std::string& commandLine)
{
    std::map<std::string, std::string> properties;
    size_t i = 0;
    const size_t n = commandLine.size();
    while (i < n) {
        while (i < n && isspace(static_cast<unsigned char>(commandLine[i])))
            ++i;
        const size_t start = i;
        while (i < n && commandLine[i] != '=' && !isspace(static_cast<unsigned char>(commandLine[i])))
            ++i;
        if (i >= n || commandLine[i] != '=') {
            continue;
        }
        const std::string name = commandLine.substr(start, i - start);
        ++i;
        std::string value;
        if (i < n && commandLine[i] == '"') {
            ++i;
            while (i < n) {
                // A doubled quote inside quotes stands for one.
                if (commandLine[i] == '"' && i + 1 < n && commandLine[i + 1] == '"') {
                    value += '"';
                    i += 2;
                } else if (commandLine[i] == '"') {
                    ++i;
                    break;
                } else {
                    value += commandLine[i++];
                }
            }
        } else {
            while (i < n && !isspace(static_cast<unsigned char>(commandLine[i])))
                value += commandLine[i++];
        }
        if (!name.empty())
            properties[name] = value;
    }
    return properties;
}

int compareVersions(const std::string& a, const std::string& b)
{
    std::istringstream left(a), right(b);
    for (int piece = 0; piece < 4; ++piece) {
        std::string x, y;
        std::getline(left, x, '.');
        std::getline(right, y, '.');
        const long u = std::strtol(x.c_str(), nullptr, 10);
        const long v = std::strtol(y.c_str(), nullptr, 10);
        if (u != v)
            return u < v ? -1 : 1;
    }
    return 0;
}

}  // namespace msi
