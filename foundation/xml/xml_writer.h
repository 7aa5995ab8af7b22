#pragma once
// kyXML::XMLWriter: the streaming writer of the program's XML files. It
// writes UTF-8, indents two blanks per level and puts each start tag, end
// tag and text on a line of its own. Every operation returns false when the
// writer's state forbids it or a write failed; the writer never throws.
//
// What it writes always reads back: element and attribute names are
// checked, an attribute is written once per tag, a document has one root,
// and characters XML cannot carry are dropped from texts.
//
// A file opened with open is written under a temporary name in the same
// folder and takes the target's name at close only when complete, so a
// failed save never destroys the previous file.
#include "foundation/strings/istring.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kyXML {

class XMLWriter {
public:
    XMLWriter();
    ~XMLWriter();
    XMLWriter(const XMLWriter&) = delete;
    XMLWriter& operator=(const XMLWriter&) = delete;

    bool open(const kyString::IString& path);
    // Writes to a stream the caller keeps; the same stream again gives true.
    bool attach(FILE* stream);
    bool writeDeclaration();
    // The start tag stays open for attributes until content or the end.
    bool startElement(const kyString::IString& name);
    // The same for a name spelled out by the caller: no text is made of it.
    bool startElement(const char16_t* name);
    bool writeAttribute(const kyString::IString& name, const kyString::IString& value);
    // The same for a name spelled out by the caller: no text is made of it.
    bool writeAttribute(const char16_t* name, const kyString::IString& value);
    // Writes the text without its leading and trailing white space on a
    // line of its own; a text of white space only writes nothing.
    bool writeText(const kyString::IString& text);
    bool endElement();
    // A whole element with its (untrimmed) text on one line.
    bool writeElement(const kyString::IString& name, const kyString::IString& text);
    // Closes every open element and ends the document.
    bool endAllElements();
    bool close();
    bool detach();

    FILE* file = nullptr;
    bool attached = false;
    bool startTagOpen = false;
    bool declarationWritten = false;
    // Names of the open elements, innermost last.
    std::vector<std::string> openElements;

private:
    bool putBytes(const char* bytes, size_t count);
    // Writes m_line as it is.
    bool putLine();
    // Appends the escaped text's UTF-8 to line; false when it is empty.
    static bool appendEscapedUTF8(const kyString::IString& text, std::string& line);
    int depth() const { return static_cast<int>(openElements.size()); }
    // The UTF-8 form of a name that can be written (null when it cannot),
    // valid until the next name is checked.
    const std::string* checkedName(std::u16string_view name);
    // As checkedName, and null when no element may start now.
    const std::string* startableName(std::u16string_view name);
    bool startElementNamed(std::u16string_view name);
    bool writeAttributeNamed(std::u16string_view name, const kyString::IString& value);
    void pushElement(const std::string& name);
    // Ends the owned file: on success the temporary file takes the target's name.
    bool finishOwnedFile();

    bool rootWritten = false;             // the document's root element is complete
    bool writeFailed = false;             // a write to the current file failed
    // Names written on the open start tag: the first tagAttributeCount
    // (the texts are kept to be reused).
    std::vector<std::string> tagAttributes;
    size_t tagAttributeCount = 0;
    // The line being written, kept for its storage. An open start tag stays
    // in it with its attributes, and goes to the file in one write when the
    // tag closes.
    std::string m_line;
    std::string m_textLine;
    std::string m_element;
    // Names found writable, with their UTF-8 form.
    struct CheckedName {
        std::u16string units;
        std::string utf8;
    };
    static constexpr size_t CheckedNameCapacity = 32;
    std::vector<CheckedName> checkedNames;
    size_t nextCheckedName = 0;  // where the next look-up starts
    std::string targetPath;
    std::string temporaryPath;
    // The owned file's stream buffer; it outlives the stream, which the
    // writer closes before it dies.
    static constexpr size_t FileBufferSize = 64 * 1024;
    std::unique_ptr<char[]> m_fileBuffer;
};

// The text with & " < > written as decimal character references, tab, line
// feed and carriage return as references too (so they survive a reader's
// normalisation), and the characters XML cannot carry removed.
kyString::IString escape(const kyString::IString& text);

// True when name can be written as an element or attribute name.
bool isWritableName(const kyString::IString& name);

}  // namespace kyXML
