/*
 * Formats trace text, indents it by block depth and sends it to a standard stream or a trace file.
 * The printf-style calls pass through formatIntoBuffer, while the IString calls go straight to
 * writeText, which picks the destination by comparing m_target with two marker addresses. Blocks
 * raise and lower m_depth, from which writeIndentation works out the leading spaces. A disabled
 * writer changes no depth, so both ends of a block must see the same enabled state.
 */
#include "foundation/log/debug_output.h"

#include "foundation/files/file.h"
#include "foundation/strings/cstring.h"

#include <cstdio>
#include <cstring>

namespace kyDebugTools {

namespace {

const char indentSpaces[] = "                              ";  // 30
constexpr unsigned indentWidth = 3;
constexpr unsigned indentLevels = 10;
static_assert(sizeof indentSpaces - 1 == indentWidth * indentLevels, "one width per level");

// The one buffer every formatted trace text passes through.
constexpr unsigned formatBufferSize = 256;
char formatBuffer[formatBufferSize];

using kyString::IString;

}  // namespace

kyDebugTrace::kyDebugTrace(const IString& name) : m_name(name) {}

kyDebugTrace::~kyDebugTrace() = default;

kyDebugOutput::kyDebugOutput(const IString& name, const IString& target) : kyDebugTrace(name) { chooseTarget(target); }

kyDebugOutput::kyDebugOutput(const char* name, const char* target)
    : kyDebugTrace(IString(name, kyString::LocaleEncoding))
{
    chooseTarget(IString(target, kyString::LocaleEncoding));
}

kyDebugOutput::~kyDebugOutput()
{
    // The markers are function-local statics and must not be deleted; only a file made by
    // chooseTarget is owned.
    if (m_target != standardOutput() && m_target != standardError()) {
        if (m_target && m_target->isOpen())
            m_target->close();
        delete m_target;
    }
}

kyOS::File* kyDebugOutput::standardOutput()
{
    // Has no transport behind it; only its address matters.
    static kyOS::File marker(static_cast<kyOS::FileTransport*>(nullptr));
    return &marker;
}

kyOS::File* kyDebugOutput::standardError()
{
    static kyOS::File marker(static_cast<kyOS::FileTransport*>(nullptr));
    return &marker;
}

void kyDebugOutput::chooseTarget(const IString& target)
{
    if (target.isEmpty() || target.compare(IString(u"stdout")) == 0) {
        m_target = standardOutput();
    } else if (target.compare(IString(u"stderr")) != 0) {
        m_target = kyOS::FileFactory::instance().createFile(target);
        if (m_target)
            m_target->remove(kyOS::RemoveEntryOnly);  // no old trace: nothing to remove
    } else {
        m_target = standardError();
    }
}

void kyDebugOutput::writeText(const char* text, unsigned length)
{
    if (m_target == standardOutput()) {
        std::fputs(text, stdout);
    } else if (m_target == standardError()) {
        std::fputs(text, stderr);
    } else if (m_target && m_target->open(kyOS::ModeAppend).code() == kyOS::ErrNone) {
        // One open and close per text: the trace is complete on disk even
        // when the program dies in the middle of one.
        m_target->write(text, static_cast<int>(length));
        m_target->close();
    }
}

void kyDebugOutput::writeText(const char* text) { writeText(text, static_cast<unsigned>(std::strlen(text))); }

void kyDebugOutput::writeIndentation()
{
    if (m_depth == 0)
        return;
    if (m_depth <= indentLevels) {
        const unsigned width = indentWidth * m_depth;
        // Points into the tail of the spaces so that exactly width of them remain before the
        // terminator: depth 2 needs 6, so it starts at offset 24. The text must end there because
        // fputs ignores the length.
        writeText(indentSpaces + (sizeof indentSpaces - 1 - width), width);
        return;
    }
    // Holds the longest case: a 32-bit count takes up to 10 digits, which with the 3 mark
    // characters, 30 spaces and the terminator makes 44 bytes. Depth 12 gives "-2->" and the
    // spaces.
    char deep[80];
    std::snprintf(deep, sizeof deep, "-%u->%s", m_depth - indentLevels, indentSpaces);
    writeText(deep);
}

bool kyDebugOutput::formatIntoBuffer(const char* format, va_list args)
{
    kyString::CString text;
    if (!format || text.formatV(format, args) == kyString::CString::npos)
        return false;
    // Keeps at most 255 bytes, leaving room for the terminator.
    const unsigned length = text.length() < formatBufferSize - 1 ? text.length() : formatBufferSize - 1;
    std::memcpy(formatBuffer, text.c_str(), length);
    formatBuffer[length] = '\0';
    return true;
}

void kyDebugOutput::printFormatted(bool indented, const char* format, va_list args)
{
    // Formatting comes before the indentation, so an unusable format does not leave stray spaces
    // behind. The enabled test comes first and spares a disabled writer the formatting.
    if (!isEnabled() || !formatIntoBuffer(format, args))
        return;
    if (indented)
        writeIndentation();
    writeText(formatBuffer);
}

void kyDebugOutput::print(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    printFormatted(true, format, args);
    va_end(args);
}

void kyDebugOutput::printRaw(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    printFormatted(false, format, args);
    va_end(args);
}

// Does not use the shared buffer, so long text is not cut here.
void kyDebugOutput::printText(const IString& text)
{
    if (isEnabled())
        writeText(text.asChar(kyString::LocaleEncoding));
}

void kyDebugOutput::printIndentedText(const IString& text)
{
    if (!isEnabled())
        return;
    writeIndentation();
    writeText(text.asChar(kyString::LocaleEncoding));
}

void kyDebugOutput::beginBlock(const IString& title)
{
    if (isEnabled())
        openBlock(title.asChar(kyString::LocaleEncoding));
}

void kyDebugOutput::beginBlockF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    beginBlockV(format, args);
    va_end(args);
}

void kyDebugOutput::beginBlockV(const char* format, va_list args)
{
    if (!isEnabled())
        return;
    // The block opens even without a usable title, so that the endBlock
    // paired with it closes this block and not the one around it.
    if (!formatIntoBuffer(format, args))
        formatBuffer[0] = '\0';
    openBlock(formatBuffer);
}

// The title may be the shared format buffer itself. That works because writeIndentation builds its
// deep form in a local array and leaves the buffer alone.
void kyDebugOutput::openBlock(const char* title)
{
    writeIndentation();
    writeText(title);
    writeText("\n");
    writeIndentation();
    writeText("{\n");
    // Raised last, so the title and the brace stand at the outer depth; endBlock lowers it first,
    // which puts "}" in the same column.
    ++m_depth;
}

void kyDebugOutput::endBlock()
{
    if (!isEnabled())
        return;
    // An unpaired end stays at the top rather than wrapping the depth round.
    if (m_depth > 0)
        --m_depth;
    writeIndentation();
    writeText("}\n");
}

void beginTraceBlock(kyDebugOutput** holder, const char* format, ...)
{
    if (!holder || !*holder)
        return;
    va_list args;
    va_start(args, format);
    (*holder)->beginBlockV(format, args);
    va_end(args);
}

TraceBlockScope::~TraceBlockScope()
{
    // The holder is read again here, so the block closed is that of the writer it points to at
    // scope end.
    if (m_holder && *m_holder)
        (*m_holder)->endBlock();
}

}  // namespace kyDebugTools
