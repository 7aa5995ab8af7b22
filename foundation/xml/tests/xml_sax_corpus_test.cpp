// The events our reader reports for a small corpus equal those of Python's
// xml.sax (expat) on the same files.
#include "foundation/xml/tests/xml_test_support.h"

#include <gtest/gtest.h>

#include <memory>

using namespace xmltest;

namespace {

// Prints the events of Python's xml.sax in the recorder's line format.
const char* const PythonRecorder = R"PY(
import sys, xml.sax
def line(t):
    return t.replace('\\', '\\\\').replace('\n', '\\n').replace('\r', '\\r').replace('\t', '\\t')
class Recorder(xml.sax.ContentHandler):
    def __init__(self):
        super().__init__(); self.out = []; self.pending = ''
    def flush(self):
        if self.pending: self.out.append('text ' + line(self.pending))
        self.pending = ''
    def add(self, text):
        self.flush(); self.out.append(text)
    def startDocument(self): self.add('document')
    def endDocument(self): self.add('end document')
    def startElement(self, name, attrs):
        self.add('start ' + name + ''.join(' %s="%s"' % (k, line(v)) for k, v in attrs.items()))
    def endElement(self, name): self.add('end ' + name)
    def characters(self, text): self.pending += text
    def ignorableWhitespace(self, text): self.pending += text
    def processingInstruction(self, target, data): self.add('pi ' + target + ' ' + line(data))
recorder = Recorder()
xml.sax.parse(sys.argv[1], recorder)
recorder.flush()
sys.stdout.buffer.write(('\n'.join(recorder.out) + '\n').encode('utf-8'))
)PY";

// The first document covers indentation reported as text and a character reference in a value. The
// second keeps prefixes and xmlns attributes, and its two CDATA sections join into "raw <markup> &
// ]]>", followed by "tail" in the same text line because the comment between them reports nothing.
// The third has CRLF line ends, which become single newlines, while &#10; and &#9; survive inside
// a value. In the fourth the leading byte order mark is dropped, but &#xFEFF; in the content is a
// character like others.
const char* const Corpus[] = {
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<preferences version=\"3\">\n"
    "  <brush name=\"Pencil &#38; Ink\" size=\"2,5\" hidden=\"no\"/>\n"
    "  <recent>\n    /home/user/pictures/sketch.png\n  </recent>\n"
    "  <empty></empty>\n"
    "</preferences>\n",

    "<m:menu xmlns:m=\"urn:menus\" xmlns=\"urn:default\">"
    "<m:item m:id=\"1\" label='a &lt; b &amp;&amp; c &gt; d'/>"
    "<?marker  keep   these spaces?>"
    "<![CDATA[raw <markup> & ]]]]><![CDATA[>]]>"
    "<!-- not reported -->tail</m:menu>\n<?after root?>\n",

    "<!DOCTYPE colours>\r\n<colours>\r\n"
    "<colour name=\"Gr\xC3\xBCn \xE7\xB7\x91 \xF0\x9F\x8C\xBF\" rgb=\"0x00FF00\"/>\r\n"
    "<note>line one\r\nline two\ttabbed&#x20AC;&#10;</note>\r\n"
    "<v a=\"x&#10;y&#9;z\" b=\" spaced  out \"/>"
    "</colours>",

    "\xEF\xBB\xBF<root><a><b><c>deep</c></b></a>&#xFEFF;x&quot;&apos;</root>",
};

}  // namespace

TEST(XmlSaxCorpus, EventsEqualThoseOfPythonsSaxParser)
{
    // One script serves all the documents; each document gets a file of its own, which both
    // parsers read.
    std::string script = writeTemporaryFile(PythonRecorder, ".py");
    for (const char* document : Corpus) {
        std::string path = writeTemporaryFile(document, ".xml");
        int exitCode = 0;
        std::string expected = runCommand("/usr/bin/python3 " + script + " " + path, exitCode);
        // Without a clean exit the expected text means nothing, so the test ends here instead of
        // comparing.
        ASSERT_EQ(exitCode, 0) << document;

        std::unique_ptr<kyXML::SAXXMLReader> reader(kyXML::createReader());
        EventRecorder events;
        DiagnosticRecorder diagnostics;
        reader->contentHandler = &events;
        reader->errorHandler = &diagnostics;
        EXPECT_TRUE(reader->parse(IString(path.c_str(), kyString::UTF8Encoding)));
        // Both sides must cut the text alike: the script gathers pieces until another event comes,
        // so how a parser splits its character data does not matter.
        EXPECT_EQ(events.events(), expected) << document;
        EXPECT_EQ(diagnostics.log, "");
    }
}
