/*
 * Checks the SAX reader by parsing small documents and comparing the recorded events and
 * diagnostics with literal text. Most tests go through parseText or parseFile, which build a new
 * reader with recording handlers and return what these logged. Tests about reuse, missing
 * handlers, printed messages or paths set up the reader themselves. The later ones also count
 * libxml2's live memory blocks and compare a file's parse with that of the same text.
 */
#include "foundation/xml/xml_sax_reader.h"
#include "foundation/xml/tests/xml_test_support.h"
#include "foundation/xml/xml_sax_attributes.h"

#include <gtest/gtest.h>

#include <libxml/xmlmemory.h>

#include <sys/stat.h>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

using namespace xmltest;
using kyXML::SAXXMLReader;

namespace {

// What is left of a parse once its reader and recorders are gone: the reader's result and copies
// of both logs.
struct Parse {
    bool ok = false;
    std::string events;
    std::string diagnostics;
};

// One parse by the reader's read (of a text or of a file) with recording
// handlers.
Parse parseBy(const std::function<bool(SAXXMLReader&)>& read, bool goOnAfterError = false,
              const std::string& refuseAt = std::string())
{
    std::unique_ptr<SAXXMLReader> reader(kyXML::createReader());
    EventRecorder events;
    events.refuseAt = refuseAt;
    DiagnosticRecorder diagnostics;
    diagnostics.goOnAfterError = goOnAfterError;
    reader->contentHandler = &events;
    reader->errorHandler = &diagnostics;
    Parse result;
    // The handlers must be attached before this call, and the logs are read after it, since the
    // recorders die with this function.
    result.ok = read(*reader);
    result.events = events.events();
    result.diagnostics = diagnostics.log;
    return result;
}

Parse parseText(const std::string& document, bool goOnAfterError = false, const std::string& refuseAt = std::string())
{
    // The UTF-8 bytes become an IString first, so these tests also cover the reader's way back
    // from Unicode text to the parser's bytes.
    return parseBy(
        [&](SAXXMLReader& reader) { return reader.parseString(IString(document.c_str(), kyString::UTF8Encoding)); },
        goOnAfterError, refuseAt);
}

Parse parseFile(const std::string& path)
{
    return parseBy([&](SAXXMLReader& reader) { return reader.parse(IString(path.c_str(), kyString::UTF8Encoding)); });
}

}  // namespace

TEST(XmlSaxReader, ReportsElementsTextsAndInstructionsButNotComments)
{
    Parse p = parseText(
        "<?xml version=\"1.0\"?>\n<!-- head -->\n<x:root xmlns:x=\"urn:a\" n='1'>"
        "<!-- inside --><x:item/>a<?tool run fast?>b<![CDATA[<c>&]]></x:root>");
    EXPECT_TRUE(p.ok);
    // The XML declaration is not reported as an instruction, and xmlns:x arrives as an ordinary
    // attribute. Text and CDATA that follow each other share one line, "b<c>&".
    EXPECT_EQ(p.events,
              "document\n"
              "start x:root xmlns:x=\"urn:a\" n=\"1\"\n"
              "start x:item\n"
              "end x:item\n"
              "text a\n"
              "pi tool run fast\n"
              "text b<c>&\n"
              "end x:root\n"
              "end document\n");
    EXPECT_EQ(p.diagnostics, "");
}

TEST(XmlSaxReader, ResolvesPredefinedEntitiesAndCharacterReferences)
{
    Parse p = parseText("<a t=\"&lt;&amp;&quot;&#65;\">&lt;b&gt; &apos;&#233;&#x263A;</a>");
    EXPECT_TRUE(p.ok);
    // The recorder prints values unescaped, so the resolved quote stands bare in <&"A". The
    // references &#233; and &#x263A; become two and three UTF-8 bytes.
    EXPECT_EQ(p.events,
              "document\nstart a t=\"<&\"A\"\ntext <b> '\xC3\xA9\xE2\x98\xBA\nend a\n"
              "end document\n");
}

TEST(XmlSaxReader, AnyOtherEntityIsAnErrorAndFailsTheParse)
{
    Parse p = parseText("<a>x&nbsp;y<b/></a>");
    EXPECT_FALSE(p.ok);
    // Logged errors read "error", the line number, then the message.
    EXPECT_EQ(p.diagnostics, "error 1 Entity 'nbsp' not defined\n");
    // Nothing after the error is reported, although the rest of the document is well formed.
    EXPECT_EQ(p.events.find("start b"), std::string::npos);
}

TEST(XmlSaxReader, ReadsNonAsciiTextToTheEnd)
{
    // The byte length handed to the parser counts UTF-8 bytes, not units.
    std::string text = "\xC3\xBC\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80";
    // The text is 13 bytes but only 6 UTF-16 units. A length counted in units would end the input
    // early, and the last element and the closing tags would be missing.
    Parse p = parseText("<a n=\"" + text + "\">" + text + "<last/></a>");
    EXPECT_TRUE(p.ok);
    EXPECT_EQ(p.events,
              "document\nstart a n=\"" + text + "\"\ntext " + text + "\nstart last\nend last\nend a\nend document\n");
}

TEST(XmlSaxReader, TextIgnoresTheDeclaredEncoding)
{
    // Text is already Unicode; a declared single-byte encoding must not
    // make the parser read its UTF-8 form twice over.
    Parse p = parseText("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xC3\xA9</a>");
    EXPECT_TRUE(p.ok);
    EXPECT_EQ(p.events, "document\nstart a\ntext \xC3\xA9\nend a\nend document\n");
}

TEST(XmlSaxReader, FirstErrorStopsEventsUnlessTheHandlerGoesOn)
{
    // An undeclared entity in a document with an external subset is an
    // error the parser itself recovers from.
    const std::string doc = "<!DOCTYPE a SYSTEM \"absent.dtd\"><a>x&undeclared;y<b/></a>";
    Parse stopping = parseText(doc, false);
    EXPECT_FALSE(stopping.ok);
    EXPECT_EQ(stopping.diagnostics, "error 1 Entity 'undeclared' not defined\n");
    // Both the "y" after the entity and the element b are withheld once the error handler has not
    // asked to go on.
    EXPECT_EQ(stopping.events, "document\nstart a\ntext x\n");

    Parse going = parseText(doc, true);
    EXPECT_EQ(going.diagnostics, stopping.diagnostics);
    // Only the end of the log is compared, which leaves open how the text around the entity is
    // reported.
    EXPECT_NE(going.events.find("start b\nend b\nend a\nend document\n"), std::string::npos);
}

TEST(XmlSaxReader, WarningDoesNotStopEvents)
{
    Parse p = parseText("<?xml version=\"1.1\"?><a>t</a>");
    EXPECT_TRUE(p.ok);
    // A warning is logged without a line number, and the parse still succeeds.
    EXPECT_EQ(p.diagnostics, "warning Unsupported version '1.1'\n");
    EXPECT_EQ(p.events, "document\nstart a\ntext t\nend a\nend document\n");
}

TEST(XmlSaxReader, RefusingHandlerStopsEventsAndLaterDiagnostics)
{
    // The recorder logs an event before it refuses it, so "start b" is the last line. The broken
    // tag at the end would be an error by itself, but must stay silent after the refusal.
    Parse p = parseText("<a><b/><c/></a><broken", false, "start b");
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.events, "document\nstart a\nstart b\n");
    EXPECT_EQ(p.diagnostics, "");
}

TEST(XmlSaxReader, MalformedDocumentFailsWithoutErrorHandler)
{
    // No error handler is set at any point here, so the result alone tells of a failure.
    std::unique_ptr<SAXXMLReader> reader(kyXML::createReader());
    EXPECT_FALSE(reader->parseString(u"<a/>"));  // no content handler: refused
    EventRecorder events;
    reader->contentHandler = &events;
    EXPECT_FALSE(reader->parseString(u"<a><b></a>"));
    EXPECT_TRUE(reader->parseString(u"<a/>"));  // the reader can be used again
    // The recorder gathers the events of both parses. The last 36 characters are exactly the log
    // of the second, well-formed one.
    EXPECT_EQ(events.events().substr(events.events().size() - 36), "document\nstart a\nend a\nend document\n");
}

namespace {

// Blocks libxml2 holds through its allocator hooks, so that a test can see
// what a parse leaves behind without a sanitizer.
long liveXmlBlocks = 0;

// Only a successful allocation counts, so a null result leaves the balance as it was.
void* countedMalloc(size_t size)
{
    void* block = std::malloc(size);
    if (block)
        ++liveXmlBlocks;
    return block;
}

void* countedRealloc(void* block, size_t size)
{
    // Resizing a block keeps the count, since one block stands for another, and a failed resize
    // leaves the old block alive. Only a call with a null block acts as a new allocation.
    void* moved = std::realloc(block, size);
    if (!block && moved)
        ++liveXmlBlocks;
    return moved;
}

void countedFree(void* block)
{
    // Freeing null is allowed and releases nothing, so it must not lower the count.
    if (block)
        --liveXmlBlocks;
    std::free(block);
}

char* countedStrdup(const char* text)
{
    size_t size = std::strlen(text) + 1;
    // Goes through countedMalloc because the copy is later released by countedFree; otherwise the
    // count would drift down.
    char* copy = static_cast<char*>(countedMalloc(size));
    if (copy)
        std::memcpy(copy, text, size);
    return copy;
}

}  // namespace

TEST(XmlSaxReader, BrokenDocumentTypeDeclarationsLeaveNothingBehind)
{
    // If the hooks were refused, the count would never move and each comparison below would pass
    // without testing anything. They stay installed for the tests that run afterwards.
    ASSERT_EQ(xmlMemSetup(countedFree, countedMalloc, countedRealloc, countedStrdup), 0);
    // The declarations break off at different depths: inside a value, after a complete entity,
    // before the subset closes, and in the document that follows.
    const char* const broken[] = {
        "<!DOCTYPE r [<!ENTITY e '>]><r/>",
        "<!DOCTYPE r [<!ENTITY e 'v'>",
        "<!DOCTYPE r [<!ENTITY e 'v'>]",
        "<!DOCTYPE r [<!ENTITY e 'v'><!ELEMENT r (#PCDATA)>]><r>&e;",
        "<!DOCTYPE r [<!ENTITY e 'v'><!ATTLIST r a CDATA '1'>]><r a=",
        "<!DOCTYPE r [<!ENTITY % p 'x'>%p;]><r/>",
        "<!DOCTYPE r [<!ENTITY",
        "<!DOCTYPE r [<!ELEMENT r ANY",
        "<!DOCTYPE r SYSTEM",
        "<!DOCTYPE",
    };
    for (const char* document : broken) {
        // The first parse may set up the library's lasting state.
        EXPECT_FALSE(parseText(document).ok) << document;
        // Taken after the first parse, so that only what the second one leaves behind can make a
        // difference.
        long before = liveXmlBlocks;
        EXPECT_FALSE(parseText(document).ok) << document;
        // The reader was destroyed when parseText returned, so blocks it still owned during the
        // parse are not mistaken for leaks.
        EXPECT_EQ(liveXmlBlocks, before) << document;
    }
}

TEST(XmlSaxReader, StandardErrorHandlerPrintsFileLineAndMessage)
{
    std::string path = writeTemporaryFile("<a>\n<b>\n</a>\n", ".xml");
    std::unique_ptr<SAXXMLReader> reader(kyXML::createReader());
    EventRecorder events;
    kyXML::SAXErrorHandler standard;
    reader->contentHandler = &events;
    reader->errorHandler = &standard;
    // The standard handler prints to stdout, so the output is captured around the parse alone.
    testing::internal::CaptureStdout();
    bool ok = reader->parse(IString(path.c_str(), kyString::UTF8Encoding));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(ok);
    EXPECT_EQ(out.rfind(path + "(3): error: Opening and ending tag mismatch: b line ", 0), 0u) << out;
    // The last 7 characters, newline included.
    EXPECT_EQ(out.substr(out.size() - 7), " and a\n");
    // The line break after <b> precedes the error and is reported; no end tag follows it.
    EXPECT_EQ(events.events(), "document\nstart a\ntext \\n\nstart b\ntext \\n\n");
}

TEST(XmlSaxReader, FatalErrorPrintsTheContentHandlersMessage)
{
    // Uses the implementation class directly, because diagnose and stopped are needed and no parse
    // is run.
    kyXML::SAXXMLReaderImpl reader;
    EventRecorder events;
    events.errorText = u"bad preset";
    kyXML::SAXErrorHandler standard;
    standard.messageSource = &events;
    reader.contentHandler = &events;
    reader.errorHandler = &standard;
    testing::internal::CaptureStdout();
    reader.diagnose(kyXML::SAXXMLReaderImpl::Diagnostic::Fatal, "parser text");
    // The content handler's errorText takes the place of the parser's text. Without a parse there
    // is no file name and the line is 0.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "(0): fatal error: bad preset\n");
    EXPECT_TRUE(reader.stopped);
}

TEST(XmlSaxReader, LongMessagesAreCutAtACharacterBoundary)
{
    std::string name;
    for (int i = 0; i < 200; ++i)
        name += "\xC3\xA9";  // two bytes each
    // The name takes 400 bytes, so the message about the mismatched end tag has to be cut within
    // it. The extra x makes the end tag differ from the start tag.
    Parse p = parseText("<" + name + "></x" + name + ">");
    EXPECT_FALSE(p.ok);
    // Removes the recorder's "error 1 " and, below, its newline, so that only the message is
    // measured.
    std::string message = p.diagnostics.substr(std::string("error 1 ").size());
    message.pop_back();
    EXPECT_LT(message.size(), 256u);
    // Half of a two-byte character would have been decoded as U+FFFD.
    EXPECT_EQ(message.find("\xEF\xBF\xBD"), std::string::npos);  // no replacement character
    // The last whole character ends exactly where the message does.
    EXPECT_EQ(message.rfind("\xC3\xA9") + 2, message.size());
}

TEST(XmlSaxReader, ParseTakesLocalPathsOnly)
{
    // A name that looks like a URL is a relative path to a local file.
    std::string base = temporaryFolder() + "/xmlreader-XXXXXX";
    // mkdtemp writes the folder's real name over the X's in base, which the later calls use.
    ASSERT_NE(::mkdtemp(&base[0]), nullptr);
    // The path under test is relative, so it is resolved from this folder.
    ASSERT_EQ(::chdir(base.c_str()), 0);
    ASSERT_EQ(::mkdir("http:", 0700), 0);
    ASSERT_EQ(::mkdir("http:/localhost", 0700), 0);
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is parsed.
        std::ofstream("http:/localhost/doc.xml") << "<local/>";
    }
    std::unique_ptr<SAXXMLReader> reader(kyXML::createReader());
    EventRecorder events;
    DiagnosticRecorder diagnostics;
    reader->contentHandler = &events;
    reader->errorHandler = &diagnostics;
    EXPECT_TRUE(reader->parse(u"http://localhost/doc.xml"));
    EXPECT_EQ(events.events(), "document\nstart local\nend local\nend document\n");

    // Missing files and folders fail without any event or diagnostic.
    EventRecorder none;
    // A fresh recorder shows that the failed calls report nothing, not even the start of a
    // document.
    reader->contentHandler = &none;
    EXPECT_FALSE(reader->parse(u"http://localhost/absent.xml"));
    EXPECT_FALSE(reader->parse(u"http://127.0.0.1:9/doc.xml"));
    EXPECT_FALSE(reader->parse(IString(base.c_str(), kyString::UTF8Encoding)));
    EXPECT_EQ(none.events(), "");
    EXPECT_EQ(diagnostics.log, "");
    ::unlink("http:/localhost/doc.xml");
    ::rmdir("http:/localhost");
    ::rmdir("http:");
    ::rmdir(base.c_str());
}

TEST(XmlSaxReader, ExternalEntitiesAreNeverFetched)
{
    std::string secret = writeTemporaryFile("SECRET", ".txt");
    // The file exists and the entity is declared, so the missing text cannot be blamed on a bad
    // path or an unknown name.
    Parse p = parseText("<!DOCTYPE a [<!ENTITY e SYSTEM \"file://" + secret + "\">]><a>&e;</a>");
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.events.find("SECRET"), std::string::npos);
}

TEST(XmlSaxAttributes, LooksUpValuesWithoutRegardToCase)
{
    kyXML::SAXAttributesImpl attributes;
    attributes.append(u"value", u"1");
    attributes.append(u"Value", u"2");
    attributes.append(u"x:y", u"3");
    EXPECT_EQ(attributes.getLength(), 3);
    // Two names match without regard to case, and the one appended first wins.
    EXPECT_EQ(attributes.getValue(u"", u"VALUE"), IString(u"1"));
    EXPECT_EQ(attributes.getValue(u"", u"X:Y"), IString(u"3"));
    EXPECT_EQ(attributes.getValue(u"urn:a", u"value"), IString());
    EXPECT_EQ(attributes.getValue(u"", u"absent"), IString());
    // A name that merely begins like another is a different name.
    EXPECT_EQ(attributes.getValue(u"", u"VALU"), IString());
    EXPECT_EQ(attributes.getValue(u"", u"VALUES"), IString());
    // Lookups ignore case, but the stored spelling is handed back unchanged.
    EXPECT_EQ(attributes.getLocalName(1), IString(u"Value"));
    EXPECT_EQ(attributes.getValue(2), IString(u"3"));
    // The nearest indices outside the valid range of 0 to 2.
    for (int index : {-1, 3}) {
        EXPECT_EQ(attributes.getLocalName(index), IString());
        EXPECT_EQ(attributes.getValue(index), IString());
    }
    // The list answers by local name and position only: qualified names, types and namespaces come
    // back empty, and getIndex gives -1 even for a name that is present.
    EXPECT_EQ(attributes.getIndex(u"value"), -1);
    EXPECT_EQ(attributes.getIndex(u"", u"value"), -1);
    EXPECT_EQ(attributes.getQName(0), IString());
    EXPECT_EQ(attributes.getType(0), IString());
    EXPECT_EQ(attributes.getURI(0), IString());
    // With a text argument this asks by qualified name, unlike getValue(2) above, which takes a
    // position.
    EXPECT_EQ(attributes.getValue(IString(u"value")), IString());
}

namespace {

// A document of about size bytes whose two-byte and three-byte characters
// and attribute values fall across every kind of boundary the file is read
// in; cut, it stops inside a text.
std::string documentOfSize(size_t size, bool cut)
{
    std::string document = "<root>\n";
    // Whole lines are added until the size is reached, so the result may run a little past it; for
    // size 1 there are no elements at all. The run of 0 to 6 x's varies the line length, which
    // shifts where the multi-byte characters fall.
    for (int i = 0; document.size() < size; ++i)
        document +=
            "<e n=\"" + std::to_string(i) + " \xC3\xBC\xE4\xB8\xAD &amp;\">" + std::string(i % 7, 'x') + "</e>\n";
    return cut ? document : document + "</root>\n";
}

}  // namespace

TEST(XmlSaxReader, AFileGivesTheEventsAndMessagesOfItsText)
{
    // Sizes just below, at and just above 4000 and 65536, with a tiny and a large document
    // besides.
    for (size_t size : {1, 3999, 4000, 4001, 65535, 65536, 65537, 200000}) {
        for (bool cut : {false, true}) {
            SCOPED_TRACE(std::to_string(size) + (cut ? " cut" : ""));
            const std::string document = documentOfSize(size, cut);
            const Parse fromFile = parseFile(writeTemporaryFile(document, ".xml"));
            const Parse fromText = parseText(document);
            EXPECT_EQ(fromFile.ok, !cut);
            EXPECT_EQ(fromFile.ok, fromText.ok);
            EXPECT_EQ(fromFile.events, fromText.events);
            // A text ends in a NUL the parser reports; a file just ends.
            std::string expected = fromText.diagnostics;
            // Keeps the error's line number from the text's parse and replaces its message. The
            // search starts at 6, the first digit after "error ", so "error 2 ..." is cut to
            // "error 2".
            if (cut)
                expected = expected.substr(0, expected.find(' ', 6)) + " Premature end of data in tag root line 1\n";
            EXPECT_EQ(fromFile.diagnostics, expected);
        }
    }
    const Parse empty = parseFile(writeTemporaryFile("", ".xml"));
    EXPECT_FALSE(empty.ok);
    // An empty file does not even start a document.
    EXPECT_EQ(empty.events, "");
    EXPECT_EQ(empty.diagnostics, "error 1 Document is empty\n");
}

// Names are handed over as converted when first met; more names than are
// remembered, names beyond ASCII, and a second document on the same reader
// all come out as written.
TEST(XmlSaxReader, ElementNamesComeOutAsWrittenAcrossNamesAndDocuments)
{
    std::unique_ptr<SAXXMLReader> reader(kyXML::createReader());
    // The second round repeats the numbers with a non-ASCII stem, on a reader that has already met
    // the first set of names.
    for (const std::string& stem : {std::string("n"), std::string("\xC3\xBC")}) {
        std::string document = "<root>";
        std::string expected = "document\nstart root\n";
        for (int i = 0; i < 60; ++i) {
            // As 7 and 20 have no common factor, the numbers run 0, 7, 14, 1, 8 and so on through
            // all 20 before repeating. In 60 steps each name comes three times, with 19 others in
            // between, while the inner stem element recurs at each step.
            const std::string name = stem + std::to_string(i * 7 % 20);
            document += "<" + name + "><" + stem + "/></" + name + ">";
            expected += "start " + name + "\nstart " + stem + "\nend " + stem + "\nend " + name + "\n";
        }
        document += "</root>";
        expected += "end root\nend document\n";
        EventRecorder events;
        // The recorder lives for one round only, so the reader must be given the new one before it
        // parses again.
        reader->contentHandler = &events;
        EXPECT_TRUE(reader->parse(IString(writeTemporaryFile(document, ".xml").c_str(), kyString::UTF8Encoding)));
        EXPECT_EQ(events.events(), expected);
    }
}
