#pragma once
// The output of one debug dump run: a stream, a line counter and the line
// at which each entity was first written, so that shared entities are
// written once and referred to afterwards.

#include <cstdio>
#include <map>
#include <string>

namespace kyUI {

class Entity;

class DumpContext {
public:
    DumpContext() = default;
    ~DumpContext() { close(); }
    DumpContext(const DumpContext&) = delete;
    DumpContext& operator=(const DumpContext&) = delete;

    // ">" is the standard output; any other path a new file (UTF-8 name).
    bool open(const char* path);
    void close();
    bool isOpen() const { return m_file != nullptr; }
    void writeHeader();
    // "%05d: " with the line number and the indent string, then the text.
    void print(int indent, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // The line of the entity's first writing; -1 (and records the current
    // line) the first time.
    int lineOf(const Entity* entity);
    int line() const { return m_line; }

    // Two characters per level, a bar at every fourth position.
    static const std::string& indentString(int indent);

private:
    std::FILE* m_file = nullptr;
    int m_line = 1;
    bool m_ownsFile = false;
    std::map<const Entity*, int> m_written;
};

}  // namespace kyUI
