/*
 * Writes numbered, indented lines to a file or the standard output, and remembers at which line
 * each entity first appeared.
 */
#include "ui/dump_context.h"

#include <cstdarg>
#include <cstring>
#include <ctime>

namespace kyUI {

bool DumpContext::open(const char* path)
{
    close();
    if (std::strcmp(path, ">") == 0) {
        m_file = stdout;
        m_ownsFile = false;
    } else {
        m_file = std::fopen(path, "w");
        // Only a file opened here is owned; close() leaves the standard output open.
        m_ownsFile = m_file != nullptr;
    }
    m_line = 1;
    return m_file != nullptr;
}

void DumpContext::close()
{
    if (m_file && m_ownsFile)
        std::fclose(m_file);
    m_file = nullptr;
    m_ownsFile = false;
}

void DumpContext::writeHeader()
{
    std::time_t now = std::time(nullptr);
    std::string when = std::ctime(&now);
    // ctime() ends its text with a newline, which would split the header line.
    if (!when.empty() && when.back() == '\n')
        when.pop_back();
    print(0, "------------------------------------------------\n");
    print(0, "kyUI dump file at: %s\n", when.c_str());
    print(0, "\n");
}

void DumpContext::print(int indent, const char* format, ...)
{
    if (!m_file)
        return;
    std::fprintf(m_file, "%05d: %s", m_line, indentString(indent).c_str());
    va_list args;
    va_start(args, format);
    std::vfprintf(m_file, format, args);
    va_end(args);
    // Only the format is searched, and one call adds at most one: line breaks inside arguments are
    // not counted.
    if (std::strchr(format, '\n'))
        ++m_line;
}

int DumpContext::lineOf(const Entity* entity)
{
    auto found = m_written.find(entity);
    if (found != m_written.end())
        return found->second;
    // Stores the line about to be written, so the call must come before the entity is printed.
    m_written[entity] = m_line;
    return -1;
}

const std::string& DumpContext::indentString(int indent)
{
    // Shared by all calls: the returned reference shows the latest indent only. Level 3 gives "|
    // | ".
    static std::string text;
    const size_t length = indent > 0 ? size_t(indent) * 2 : 0;
    while (text.size() < length)
        text.push_back(text.size() % 4 == 0 ? '|' : ' ');
    text.resize(length);
    return text;
}

}  // namespace kyUI
