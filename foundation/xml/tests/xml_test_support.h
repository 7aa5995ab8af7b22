#pragma once
// Shared pieces of the XML tests: a content handler that records events as
// lines of text, temporary files, and running outside reference tools.
#include "foundation/files/file_descriptor.h"
#include "foundation/files/temp_files.h"
#include "foundation/xml/xml_sax.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace xmltest {

using kyString::IString;

inline std::string utf8(const IString& text) { return text.asUTF8(); }

// Line breaks and backslashes are written as escapes, so that one event is
// one line.
inline std::string oneLine(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

// Records the events of a parse; neighbouring character chunks are joined,
// since a parser may split a text anywhere.
class EventRecorder : public kyXML::SAXContentHandler {
public:
    bool characters(const IString& text) override { return text_(utf8(text)); }
    bool ignorableWhitespace(const IString& text) override { return text_(utf8(text)); }
    bool startDocument() override { return add("document"); }
    bool endDocument() override { return add("end document"); }
    bool startElement(const IString& uri, const IString& localName, const IString& qName,
                      const kyXML::SAXAttributes& attributes) override
    {
        std::string line = "start " + utf8(localName);
        for (int i = 0; i < attributes.getLength(); ++i)
            line += " " + utf8(attributes.getLocalName(i)) + "=\"" + oneLine(utf8(attributes.getValue(i))) + "\"";
        if (!uri.isEmpty() || !qName.isEmpty())
            line += " (uri or qName set)";
        return add(line);
    }
    bool endElement(const IString&, const IString& localName, const IString&) override
    {
        return add("end " + utf8(localName));
    }
    bool processingInstruction(const IString& target, const IString& data) override
    {
        return add("pi " + utf8(target) + " " + oneLine(utf8(data)));
    }

    // The recorded events, one per line, pending text included.
    std::string events()
    {
        flush();
        return log;
    }

    // Makes the named event (by its first recorded line) refuse.
    std::string refuseAt;

protected:
    bool add(const std::string& line)
    {
        flush();
        log += line + "\n";
        return line != refuseAt;
    }
    bool text_(const std::string& text)
    {
        pending += text;
        return "text " + oneLine(text) != refuseAt;
    }
    void flush()
    {
        if (!pending.empty())
            log += "text " + oneLine(pending) + "\n";
        pending.clear();
    }
    std::string log;
    std::string pending;
};

// An error handler that records diagnostics and goes on or stops as told.
class DiagnosticRecorder : public kyXML::SAXErrorHandler {
public:
    bool error(kyXML::SAXLocator& locator, const IString& message) override
    {
        log += "error " + std::to_string(locator.getLineNumber()) + " " + utf8(message) + "\n";
        return goOnAfterError;
    }
    bool warning(kyXML::SAXLocator&, const IString& message) override
    {
        log += "warning " + utf8(message) + "\n";
        return true;
    }
    void fatalError(kyXML::SAXLocator&, const IString& message) override { log += "fatal " + utf8(message) + "\n"; }
    bool goOnAfterError = false;
    std::string log;
};

inline std::string temporaryFolder() { return kyOS::tempDirectory().path().asUTF8(); }

// Removes the files a test made when the test program ends.
class TemporaryFiles {
public:
    ~TemporaryFiles()
    {
        for (const std::string& path : m_paths)
            ::unlink(path.c_str());
    }
    void add(const std::string& path) { m_paths.push_back(path); }

private:
    std::vector<std::string> m_paths;
};

inline TemporaryFiles& temporaryFiles()
{
    static TemporaryFiles files;
    return files;
}

// A new file in the temporary folder holding content; returns its path.
inline std::string writeTemporaryFile(const std::string& content, const std::string& suffix)
{
    std::string path = temporaryFolder() + "/xmltestXXXXXX" + suffix;
    kyOS::FileDescriptor fd(::mkstemps(&path[0], static_cast<int>(suffix.size())));
    EXPECT_TRUE(fd.isOpen());
    if (fd.isOpen()) {
        temporaryFiles().add(path);
        EXPECT_EQ(::write(fd.get(), content.data(), content.size()), static_cast<ssize_t>(content.size()));
    }
    return path;
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a command (no user text in it) and returns its standard output;
// exitCode receives the exit status.
inline std::string runCommand(const std::string& command, int& exitCode)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        exitCode = -1;
        return out;
    }
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    int status = ::pclose(pipe);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

}  // namespace xmltest
