/*
 * Drives XMLWriter through whole documents and checks the bytes it leaves, in a file between open
 * and close or in a memory stream between attach and detach. A document goes declaration, root,
 * content, and the final call or the destructor ends the elements still open. Some documents are
 * also given to xmllint and to Python's XML reader, as outside evidence that they are well formed
 * and read back as written. In the expected strings, writeText loses its surrounding white space
 * while attributes and writeElement keep theirs. A memory stream is closed before its buffer is
 * read, and the buffer is freed last.
 */
#include "foundation/xml/xml_writer.h"
#include "foundation/xml/tests/xml_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace xmltest;
using kyXML::XMLWriter;

namespace {

// Prints the tree Python's xml.etree reads from a file as JSON: each
// element as [tag, [[name, value], ...], text without surrounding white
// space, [children]].
const char* const PythonTree = R"PY(
import json, sys, xml.etree.ElementTree as ET
def node(e):
    return [e.tag, [[k, v] for k, v in e.attrib.items()], (e.text or '').strip(' \n'),
            [node(c) for c in e]]
print(json.dumps(node(ET.parse(sys.argv[1]).getroot())))
)PY";

std::string treeOf(const std::string& path)
{
    std::string script = writeTemporaryFile(PythonTree, ".py");
    int exitCode = 0;
    std::string tree = runCommand("/usr/bin/python3 " + script + " " + path, exitCode);
    EXPECT_EQ(exitCode, 0);
    return tree;
}

// True only when xmllint ends with status 0, so a document that is not well formed fails, and so
// does a missing xmllint, for which the shell gives 127. Its messages are folded into the captured
// output, which is dropped.
bool passesXmllint(const std::string& path)
{
    int exitCode = 0;
    runCommand("xmllint --noout " + path + " 2>&1", exitCode);
    return exitCode == 0;
}

std::string newPath() { return writeTemporaryFile("", ".xml"); }

}  // namespace

TEST(XmlWriter, WritesTheDocumentFormAndItReadsBack)
{
    std::string path = newPath();
    XMLWriter w;
    ASSERT_TRUE(w.open(IString(path.c_str(), kyString::UTF8Encoding)));
    EXPECT_TRUE(w.writeDeclaration());
    EXPECT_TRUE(w.startElement(u"preferences"));
    EXPECT_TRUE(w.writeAttribute(u"version", u"3"));
    EXPECT_TRUE(w.startElement(u"brush"));
    EXPECT_TRUE(w.writeAttribute(u"name", u"Pencil \"HB\" & <ink>"));
    EXPECT_TRUE(w.endElement());
    EXPECT_TRUE(w.writeElement(u"colour", u" Gr\u00fcn & blue "));
    EXPECT_TRUE(w.startElement(u"recent"));
    // Surrounding spaces, tabs and line feeds go, and the text gets an indented line of its own.
    // writeElement above keeps its text on the tag's line, spaces included.
    EXPECT_TRUE(w.writeText(u"  \n /home/user/sketch.png \t "));
    EXPECT_TRUE(w.endElement());
    EXPECT_TRUE(w.startElement(u"empty"));
    // White space alone counts as no text, so the element is still written as an empty tag.
    EXPECT_TRUE(w.writeText(u" \n\t "));
    EXPECT_TRUE(w.endElement());
    // The root is still open here; close writes its end tag.
    EXPECT_TRUE(w.close());

    EXPECT_EQ(readFile(path),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<preferences version=\"3\">\n"
              "  <brush name=\"Pencil &#34;HB&#34; &#38; &#60;ink&#62;\"/>\n"
              "  <colour> Gr\xC3\xBCn &#38; blue </colour>\n"
              "  <recent>\n"
              "    /home/user/sketch.png\n"
              "  </recent>\n"
              "  <empty/>\n"
              "</preferences>\n");
    EXPECT_TRUE(passesXmllint(path));
    // The script strips spaces and line feeds around each text, so the blanks around the colour do
    // not show here; only the byte comparison above proves them.
    EXPECT_EQ(treeOf(path),
              "[\"preferences\", [[\"version\", \"3\"]], \"\", ["
              "[\"brush\", [[\"name\", \"Pencil \\\"HB\\\" & <ink>\"]], \"\", []], "
              "[\"colour\", [], \"Gr\\u00fcn & blue\", []], "
              "[\"recent\", [], \"/home/user/sketch.png\", []], "
              "[\"empty\", [], \"\", []]]]\n");
}

TEST(XmlWriter, TextsXmlCannotCarryAreMadeSafe)
{
    // Control characters, non-characters and lone surrogates are dropped;
    // tab, line feed and carriage return survive the reader's normalisation.
    const char16_t raw[] = {u'a', 0x01,   u'\t',  u'b', u'\n',  u'c',   u'\r',  u'd',
                            0x1F, 0xFFFE, 0xD800, u'e', 0xDC00, 0xD83D, 0xDE00, 0};
    std::string path = newPath();
    XMLWriter w;
    ASSERT_TRUE(w.open(IString(path.c_str(), kyString::UTF8Encoding)));
    w.writeDeclaration();
    w.startElement(u"r");
    EXPECT_TRUE(w.writeAttribute(u"v", raw));
    EXPECT_TRUE(w.writeText(raw));
    EXPECT_TRUE(w.writeElement(u"t", raw));
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(passesXmllint(path));
    // The one proper pair, D83D DE00, is kept, and Python's JSON prints it as two escapes. The
    // white space survives because it is written as references: a reader turns a raw tab in an
    // attribute into a space and a raw carriage return into a line feed.
    const std::string safe = "a\\tb\\nc\\rde\\ud83d\\ude00";
    EXPECT_EQ(treeOf(path),
              "[\"r\", [[\"v\", \"" + safe + "\"]], \"" + safe + "\", [[\"t\", [], \"" + safe + "\", []]]]\n");
}

TEST(XmlWriter, AnEmbeddedNulIsDroppedAndTheRestKept)
{
    struct Case {
        IString text;
        const char* whole;  // attributes and elements keep surrounding space
        const char* trimmed;
    };
    // Explicit lengths are needed because a literal taken as a plain pointer would end at its
    // first NUL. The third text counts five letters, the NUL, four letters and a control
    // character: 11 units.
    const Case cases[] = {
        {IString(u"before\0after", 12), "beforeafter", "beforeafter"},
        {IString(u"one\0two ", 8), "onetwo ", "onetwo"},
        {IString(u"three\0four\x14", 11), "threefour", "threefour"},
        {IString(u" five\0six", 9), " fivesix", "fivesix"},
        {IString(u"\0seven\0", 7), "seven", "seven"},
    };
    for (const Case& c : cases) {
        char* buffer = nullptr;
        size_t size = 0;
        FILE* stream = ::open_memstream(&buffer, &size);
        ASSERT_NE(stream, nullptr);
        {
            XMLWriter w;
            w.attach(stream);
            w.writeDeclaration();
            w.startElement(u"r");
            EXPECT_TRUE(w.writeAttribute(u"a", c.text));
            EXPECT_TRUE(w.writeText(c.text));
            EXPECT_TRUE(w.writeElement(u"e", c.text));
            w.detach();
        }
        std::fclose(stream);
        const std::string whole = c.whole;
        EXPECT_EQ(std::string(buffer, size),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                  "<r a=\"" +
                      whole + "\">\n  " + c.trimmed + "\n  <e>" + whole + "</e>\n</r>\n");
        std::free(buffer);
    }
}

TEST(XmlWriter, EscapesEveryMarkupCharacter)
{
    EXPECT_EQ(kyXML::escape(u"a&&b<<c"), IString(u"a&#38;&#38;b&#60;&#60;c"));
    // The apostrophe stays as it is: attribute values are written between double quotes, so it
    // cannot end one.
    EXPECT_EQ(kyXML::escape(u"\"x\" > 'y'"), IString(u"&#34;x&#34; &#62; 'y'"));
}

TEST(XmlWriter, RefusesNamesAndStructuresThatWouldNotReadBack)
{
    std::string path = newPath();
    XMLWriter w;
    ASSERT_TRUE(w.open(IString(path.c_str(), kyString::UTF8Encoding)));
    w.writeDeclaration();
    // A refusal must leave the writer usable: the next valid name still becomes the root, and
    // xmllint accepts the finished file.
    for (const char16_t* bad : {u"", u"1st", u"two words", u"a<b", u"x:y", u"-x"})
        EXPECT_FALSE(w.startElement(bad)) << IString(bad).asUTF8();
    EXPECT_TRUE(w.startElement(u"r\u00e9sum\u00e9"));
    EXPECT_FALSE(w.writeAttribute(u"a=b", u"1"));
    EXPECT_TRUE(w.writeAttribute(u"a", u"1"));
    EXPECT_FALSE(w.writeAttribute(u"a", u"2"));  // once per tag
    EXPECT_TRUE(w.startElement(u"child"));
    EXPECT_TRUE(w.writeAttribute(u"a", u"3"));  // another tag
    EXPECT_TRUE(w.endElement());
    EXPECT_TRUE(w.endElement());
    EXPECT_FALSE(w.startElement(u"second"));  // one root per document
    EXPECT_FALSE(w.writeElement(u"second", u"x"));
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(passesXmllint(path));
}

TEST(XmlWriter, StateRules)
{
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = ::open_memstream(&buffer, &size);
    ASSERT_NE(stream, nullptr);
    {
        XMLWriter w;
        EXPECT_FALSE(w.writeDeclaration());  // no stream
        EXPECT_FALSE(w.attach(nullptr));
        EXPECT_TRUE(w.attach(stream));
        // Attaching the stream already held is accepted, but opening a file meanwhile is refused.
        EXPECT_TRUE(w.attach(stream));
        EXPECT_FALSE(w.open(u"elsewhere.xml"));
        EXPECT_FALSE(w.close());             // not owned
        EXPECT_FALSE(w.startElement(u"r"));  // before the declaration
        EXPECT_FALSE(w.writeText(u"t"));
        EXPECT_FALSE(w.endElement());
        EXPECT_TRUE(w.writeDeclaration());
        EXPECT_FALSE(w.writeDeclaration());
        EXPECT_FALSE(w.writeAttribute(u"a", u"1"));  // no start tag
        EXPECT_TRUE(w.startElement(u"r"));
        EXPECT_TRUE(w.writeText(u"text"));
        EXPECT_FALSE(w.writeAttribute(u"a", u"1"));  // after text
        EXPECT_TRUE(w.startElement(u"c"));
        EXPECT_TRUE(w.endElement());
        EXPECT_FALSE(w.writeAttribute(u"a", u"1"));  // after a child
        EXPECT_TRUE(w.startElement(u"open"));
        // Ends both open elements, the inner one first, and leaves the writer ready for a second
        // document on the same stream.
        EXPECT_TRUE(w.endAllElements());
        EXPECT_EQ(w.openElements.size(), 0u);
        EXPECT_TRUE(w.writeDeclaration());  // allowed again after endAllElements
        EXPECT_TRUE(w.startElement(u"second"));
        EXPECT_TRUE(w.detach());  // closes the open elements
        EXPECT_EQ(w.file, nullptr);
        // Nothing is attached any more, so a second detach reports failure. The stream itself
        // stays the caller's to close.
        EXPECT_FALSE(w.detach());
    }
    std::fclose(stream);
    EXPECT_EQ(std::string(buffer, size),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<r>\n  text\n  <c/>\n  <open/>\n</r>\n"
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<second/>\n");
    std::free(buffer);
}

TEST(XmlWriter, ReplacesTheOldFileOnlyWhenComplete)
{
    std::string path = writeTemporaryFile("old contents", ".xml");
    ::chmod(path.c_str(), 0640);
    {
        XMLWriter w;
        ASSERT_TRUE(w.open(IString(path.c_str(), kyString::UTF8Encoding)));
        w.writeDeclaration();
        w.startElement(u"new");
        EXPECT_EQ(readFile(path), "old contents");  // still intact while writing
    }                                               // the destructor closes the file
    EXPECT_EQ(readFile(path),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<new/>\n");
    struct stat status;
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // A file made by mkstemps starts as 0600, so finding 0640 shows that the old file's mode was
    // carried over to the new contents.
    EXPECT_EQ(status.st_mode & 0777, 0640u);

    // A target that cannot be replaced fails at close and leaves no
    // temporary file behind.
    std::string folder = temporaryFolder() + "/xmlwriter-target-XXXXXX";
    ASSERT_NE(::mkdtemp(&folder[0]), nullptr);
    std::string inside = folder + "/inside";
    ASSERT_EQ(::mkdir(inside.c_str(), 0700), 0);
    XMLWriter w;
    // The target is a directory, which a plain file cannot replace. Opening still succeeds,
    // because the target is only replaced at close.
    ASSERT_TRUE(w.open(IString(inside.c_str(), kyString::UTF8Encoding)));
    w.writeDeclaration();
    EXPECT_FALSE(w.close());
    ::rmdir(inside.c_str());
    EXPECT_EQ(::rmdir(folder.c_str()), 0);  // empty: the temporary file is gone

    XMLWriter unwritable;
    EXPECT_FALSE(unwritable.open(u"/nonexistent-folder/prefs.xml"));
}

TEST(XmlWriter, ALinkedFileIsReplacedWhereItLies)
{
    std::string real = writeTemporaryFile("old", ".xml");
    std::string link = real + ".link";
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    temporaryFiles().add(link);
    XMLWriter w;
    ASSERT_TRUE(w.open(IString(link.c_str(), kyString::UTF8Encoding)));
    w.writeDeclaration();
    w.startElement(u"r");
    EXPECT_TRUE(w.close());
    struct stat status;
    // lstat looks at the link itself, where stat would follow it, so this shows that the link was
    // not overwritten by a plain file.
    ASSERT_EQ(::lstat(link.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ(readFile(real).substr(readFile(real).size() - 5), "<r/>\n");

    ::chmod(real.c_str(), 0444);
    // The folder stays writable, so a new file could still be put in the old one's place; the
    // refusal must come from the file's own permission, and already at open.
    XMLWriter readOnly;
    if (::access(real.c_str(), W_OK) != 0) {  // root may write anyway
        EXPECT_FALSE(readOnly.open(IString(real.c_str(), kyString::UTF8Encoding)));
    }
}

// Lines are composed in buffers the writer reuses; each must hold exactly
// what printing the escaped text's UTF-8 gave, however long the texts
// before it, and an attribute name is refused only on its own tag.
TEST(XmlWriter, ReusedLinesWriteWhatPrintingTheEscapedTextsGave)
{
    // The longest text comes first, so leftovers from it in a reused buffer would show in the
    // short and empty ones after it.
    const IString texts[] = {
        IString(u"a long value with \"quotes\", <tags> & a tab\there, well past any small buffer"),
        IString(u"x"),
        IString(u"Gr\u00fcn \u7dd1 \U0001F33F \uFFFE \xD800 end"),
        IString(u""),
        IString(u"  padded  "),
        IString(u"line\r\nbreak"),
    };
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = ::open_memstream(&buffer, &size);
    ASSERT_NE(stream, nullptr);
    std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<root>\n";
    {
        XMLWriter w;
        w.attach(stream);
        w.writeDeclaration();
        w.startElement(u"root");
        for (const IString& text : texts) {
            // The expected lines are built from kyXML::escape, so this test shows agreement with
            // that function; EscapesEveryMarkupCharacter checks its results against fixed strings.
            const std::string escaped = kyXML::escape(text).asUTF8();
            EXPECT_TRUE(w.startElement(u"item"));
            EXPECT_TRUE(w.writeAttribute(u"first", text));
            EXPECT_TRUE(w.writeAttribute(u"second", text));
            // The repeat is found although another attribute came between, and the refused call
            // adds nothing to the line.
            EXPECT_FALSE(w.writeAttribute(u"first", u"again"));
            EXPECT_TRUE(w.writeElement(u"inner", text));
            EXPECT_TRUE(w.writeText(text));
            EXPECT_TRUE(w.startElement(u"leaf"));
            // Allowed although the parent item used the same name, as names need only be unique
            // within one tag.
            EXPECT_TRUE(w.writeAttribute(u"second", text));
            EXPECT_TRUE(w.endElement());
            EXPECT_TRUE(w.endElement());
            IString trimmed;
            trimmed = text;
            // Trimming comes before escaping, since a tab or line feed at the edge would become a
            // reference that no trimming removes.
            trimmed.stripLeadingSpace();
            trimmed.stripTrailingSpace();
            const std::string escapedTrimmed = kyXML::escape(trimmed).asUTF8();
            expected += "  <item first=\"" + escaped + "\" second=\"" + escaped + "\">\n";
            expected += "    <inner>" + escaped + "</inner>\n";
            // A text with nothing left after trimming gets no line at all, not even an indented
            // blank one.
            if (!escapedTrimmed.empty())
                expected += "    " + escapedTrimmed + "\n";
            expected += "    <leaf second=\"" + escaped + "\"/>\n  </item>\n";
        }
        w.detach();
    }
    std::fclose(stream);
    expected += "</root>\n";
    EXPECT_EQ(std::string(buffer, size), expected);
    std::free(buffer);
}

// The writer remembers the names it has checked; more names than it keeps
// are checked again and written as before, and a refused name stays refused.
TEST(XmlWriter, NamesBeyondThoseItRemembersAreWrittenAlike)
{
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = ::open_memstream(&buffer, &size);
    ASSERT_NE(stream, nullptr);
    std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<root>\n";
    {
        XMLWriter w;
        w.attach(stream);
        w.writeDeclaration();
        w.startElement(u"root");
        // One round uses 50 element and 50 attribute names. The second asks for the same ones
        // again after many others were checked in between, so a name's line must be the same
        // whether or not it is still remembered.
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 50; ++i) {
                const std::string element = "e" + std::to_string(i);
                const std::string attribute = "a\xC3\xA9" + std::to_string(i);
                EXPECT_TRUE(w.startElement(IString(element.c_str(), kyString::UTF8Encoding)));
                EXPECT_TRUE(w.writeAttribute(IString(attribute.c_str(), kyString::UTF8Encoding), u"v"));
                // Refused 100 times in all and absent from the expected text: a refusal must not
                // be remembered as an approval.
                EXPECT_FALSE(w.writeAttribute(u"1bad", u"v"));
                EXPECT_TRUE(w.endElement());
                expected += "  <" + element + " " + attribute + "=\"v\"/>\n";
            }
            EXPECT_FALSE(w.startElement(u"bad name"));
        }
        w.detach();
    }
    std::fclose(stream);
    expected += "</root>\n";
    EXPECT_EQ(std::string(buffer, size), expected);
    std::free(buffer);
}
