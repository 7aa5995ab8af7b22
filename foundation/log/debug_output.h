#pragma once
// Named trace writers for diagnostics: indented, brace-delimited blocks of
// formatted lines, written to the standard output, the standard error or a
// trace file. Every writer starts disabled and writes nothing until it is
// enabled, so owners can keep one around and test the flag before building
// their lines.
//
// A block looks like this (three spaces per level; past ten levels the
// indentation becomes "-<levels beyond ten>->" and thirty spaces):
//
//   Title
//   {
//      line
//   }
//
// Formats follow the program's rule (%s narrow, %S UTF-16). A formatted text
// longer than the shared 256-byte buffer (its terminator included) is cut to
// it; a format that cannot be used writes nothing. Output errors are ignored.
//
// Nothing here is locked: the writers share one format buffer and belong to
// the main thread.

#include "foundation/strings/istring.h"

#include <cstdarg>

namespace kyOS {
class File;
}

namespace kyDebugTools {

class kyDebugTrace {
public:
    explicit kyDebugTrace(const kyString::IString& name);
    virtual ~kyDebugTrace();
    kyDebugTrace(const kyDebugTrace&) = delete;
    kyDebugTrace& operator=(const kyDebugTrace&) = delete;

    const kyString::IString& name() const { return m_name; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

private:
    kyString::IString m_name;
    bool m_enabled = false;
};

class kyDebugOutput : public kyDebugTrace {
public:
    // An empty target or "stdout" is the standard output, "stderr" the
    // standard error, anything else the path of a trace file. An existing
    // file of that name is removed here, enabled or not, so that a trace
    // never continues an old one.
    kyDebugOutput(const kyString::IString& name, const kyString::IString& target);
    kyDebugOutput(const char* name, const char* target);
    ~kyDebugOutput() override;

    // Indentation of the current depth, then the formatted text.
    void print(const char* format, ...);
    // The formatted text alone.
    void printRaw(const char* format, ...);
    void printText(const kyString::IString& text);
    void printIndentedText(const kyString::IString& text);

    // The title on its own line, then "{" on the next; one level deeper.
    virtual void beginBlock(const kyString::IString& title);
    virtual void beginBlockF(const char* format, ...);
    virtual void beginBlockV(const char* format, va_list args);
    // One level back (never below the top), then "}".
    virtual void endBlock();

    unsigned depth() const { return m_depth; }
    // The standard-output marker, the standard-error marker, or the trace
    // file (owned).
    kyOS::File* target() const { return m_target; }

    // The two markers: compared by address, never opened.
    static kyOS::File* standardOutput();
    static kyOS::File* standardError();

private:
    void chooseTarget(const kyString::IString& target);
    void writeText(const char* text, unsigned length);
    void writeText(const char* text);
    void writeIndentation();
    // Formats into the shared buffer; false when nothing is to be written.
    static bool formatIntoBuffer(const char* format, va_list args);
    // The formatted text, after the indentation when asked for.
    void printFormatted(bool indented, const char* format, va_list args);
    // The title line and "{" at the current depth; one level deeper.
    void openBlock(const char* title);

    kyOS::File* m_target = nullptr;
    unsigned m_depth = 0;
};

// Opens a block on the writer the holder points to (nothing when either is
// null); pair it with a TraceBlockScope so that every exit path closes it.
void beginTraceBlock(kyDebugOutput** holder, const char* format, ...);

// Closes the block of the writer the holder points to when the scope ends.
class TraceBlockScope {
public:
    explicit TraceBlockScope(kyDebugOutput** holder) : m_holder(holder) {}
    ~TraceBlockScope();
    TraceBlockScope(const TraceBlockScope&) = delete;
    TraceBlockScope& operator=(const TraceBlockScope&) = delete;

private:
    kyDebugOutput** m_holder;
};

}  // namespace kyDebugTools
