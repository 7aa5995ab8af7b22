/*
 * Tests the reader of the program's own InkML form, from the XML loader up to layers, strokes,
 * points and definitions. Small texts go straight to DocumentSerializer, while files go through
 * InkMLFile. For the loader, which can parse markup apart from long texts, the random tests build
 * the same result by a second, simpler route and compare dumps of both: treeOf for XML trees and
 * describe for documents. Random generators have fixed seeds, so a failing text comes back on the
 * next run.
 */
#include "penfiles/epos_text.h"
#include "penfiles/epos_xpath.h"
#include "penfiles/inkml_file.h"
#include "penfiles/xml_bounded_load.h"
#include "penfiles/xml_markup_scan.h"

#include "penfiles_test_support.h"

#include <dirent.h>
#include <functional>
#include <random>
#include <sstream>

using namespace Epos;
using namespace penfiles_test;

namespace {

const std::string kData = std::string(QM_PENFILES_TEST_DIR) + "/data";

// Holds the seven values in the order a sample of the own form writes them, so a case can be read
// side by side with its text.
struct Values {
    double x, y, z;
    unsigned pressure;
    int tiltX, tiltY;
    unsigned long timestamp;
};

std::vector<Values> pointsOf(const Stroke& stroke)
{
    std::vector<Values> out;
    for (const Point& p : stroke.elements)
        out.push_back(
            {p.x.get(), p.y.get(), p.z.get(), p.pressure.get(), p.tiltX.get(), p.tiltY.get(), p.timestamp.get()});
    return out;
}

bool operator==(const Values& a, const Values& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.pressure == b.pressure && a.tiltX == b.tiltX &&
           a.tiltY == b.tiltY && a.timestamp == b.timestamp;
}

// Lets GoogleTest print the values of a failed comparison; like the equality above, it must share
// the namespace of Values to be found.
std::ostream& operator<<(std::ostream& out, const Values& v)
{
    return out << "(" << v.x << " " << v.y << " " << v.z << " " << v.pressure << " " << v.tiltX << " " << v.tiltY << " "
               << v.timestamp << ")";
}

// The one trace of a one-trace document.
std::vector<Values> readTrace(const std::string& text)
{
    Document document;
    DocumentSerializer reader(&document);
    // The contextRef has to be there although no context "x" exists: in the own form a trace
    // without the attribute is dropped, while the reference itself is not resolved for reading
    // samples.
    std::string xml = "<ink><tracegroup id=\"layer0\"><trace contextRef=\"x\">" + text + "</trace></tracegroup></ink>";
    EXPECT_TRUE(reader.DeSerializeText(xml, nullptr)) << text;
    // Guards the indexing below. A dropped trace therefore looks like a trace without points to
    // the caller.
    if (document.size() != 1 || document.elements[0].size() != 1)
        return {};
    return pointsOf(document.elements[0].elements[0]);
}

bool readDefinitions(const std::string& inner, InkMLDefinitions& definitions)
{
    // The parsed tree lives only for this call, while definitions outlives it and is inspected by
    // the caller afterwards.
    TiXmlDocument xml;
    xml.Parse(("<definitions>" + inner + "</definitions>").c_str());
    return definitions.DeSerialize(xml.RootElement());
}

// Every node of the tree with its kind, value and attributes, and whether
// the parse failed: two texts that load to the same dump load alike.
std::string treeOf(const TiXmlDocument& document)
{
    // After a parse error the nodes built so far are still dumped, so two failed parses must also
    // agree on how far they got.
    std::string out = document.Error() ? "error\n" : "";
    // A std::function, because the lambda has to call itself by name.
    const std::function<void(const TiXmlNode*, int)> dump = [&](const TiXmlNode* node, int depth) {
        for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
            // One line for each node, indented by its depth, with brackets that make blanks and
            // line breaks at the edges of a value visible. <a x='1'>b</a> gives "1[a] x=[1]" and
            // below it " 4[b]", with TinyXML's numbers for an element and a text.
            out += std::string(size_t(depth), ' ') + std::to_string(child->Type()) + "[" + child->ValueStr() + "]";
            // CDATA and plain text have the same node type and can have the same value, so the
            // difference is written out.
            if (const TiXmlText* text = child->ToText())
                out += text->CDATA() ? " cdata" : "";
            if (const TiXmlElement* element = child->ToElement())
                for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
                    out += " " + a->NameTStr() + "=[" + a->ValueStr() + "]";
            out += "\n";
            dump(child, depth + 1);
        }
    };
    dump(&document, 0);
    return out;
}

// The tree TinyXML builds from the whole text, with NUL bytes after it.
std::string treeParsedWhole(const std::string& text)
{
    TiXmlDocument document;
    // A tab size of zero turns off TinyXML's tracking of rows and columns, which the dump does not
    // show.
    document.SetTabSize(0);
    // The NUL bytes give a multi-byte character cut off at the end something harmless to run into.
    // Since the text is passed by pointer, parsing also stops at a NUL inside it, which is the
    // behaviour the loader is measured against.
    document.Parse((text + std::string(8, '\0')).c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    return treeOf(document);
}

std::string treeLoaded(const std::string& text)
{
    TiXmlDocument document;
    const XmlLoadResult result = loadXmlText(text, document);
    // The loader's answer and the document's error state must agree: Loaded if and only if no
    // error is set.
    EXPECT_EQ(result == XmlLoadResult::Loaded, !document.Error()) << text;
    return treeOf(document);
}

}  // namespace

TEST(InkMLSamples, TextGrammar)
{
    struct Case {
        // Tokens split at blanks only. In "10 20,\n11 21" the line break belongs to the token
        // "\n11" and is skipped as leading white space. In "10 20,\n 11 21" it is a token by
        // itself, reads as 0 and pushes the others along, so the point is (0, 11, 21). Adjacent
        // commas give no point, but a blank between two commas gives a point of zeros.
        std::string text;
        // Numbers are read as integers up to the first character that does not fit: 10.9 gives 10,
        // 1e3 gives 1 and abc gives 0. Missing values are 0 and an eighth value is ignored.
        std::vector<Values> points;
    } cases[] = {
        {"10 20 0 512 3 -4 100,11 21 0 600 3 -4 110", {{10, 20, 0, 512, 3, -4, 100}, {11, 21, 0, 600, 3, -4, 110}}},
        {"10 20", {{10, 20, 0, 0, 0, 0, 0}}},
        {"10.9 20.2 5", {{10, 20, 5, 0, 0, 0, 0}}},
        {"1e3 7", {{1, 7, 0, 0, 0, 0, 0}}},
        {"-15 abc", {{-15, 0, 0, 0, 0, 0, 0}}},
        {",,10 20,,,11 21,", {{10, 20, 0, 0, 0, 0, 0}, {11, 21, 0, 0, 0, 0, 0}}},
        {"10 20, ,11 21", {{10, 20, 0, 0, 0, 0, 0}, {}, {11, 21, 0, 0, 0, 0, 0}}},
        {"10 20,\n11 21", {{10, 20, 0, 0, 0, 0, 0}, {11, 21, 0, 0, 0, 0, 0}}},
        {"10 20,\r\n11 21", {{10, 20, 0, 0, 0, 0, 0}, {11, 21, 0, 0, 0, 0, 0}}},
        {"10 20,\n 11 21", {{10, 20, 0, 0, 0, 0, 0}, {0, 11, 21, 0, 0, 0, 0}}},
        {"  1   2  ", {{1, 2, 0, 0, 0, 0, 0}}},
        // A negative pressure is none; the timestamp keeps its 32-bit pattern.
        {"1 2 3 -5 -6 -7 -1 99", {{1, 2, 3, 0, -6, -7, 4294967295ul}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readTrace(c.text), c.points) << c.text;
}

// Random sample lists read as the list of every comma-separated sample,
// each split at blanks and its tokens read by the C library.
TEST(InkMLSamples, EverySampleListReadsAsItsSplitTokens)
{
    // Commas, blanks and 9 are repeated to get many samples, empty pieces and long numbers.
    const char alphabet[] = "0123456789999,,,     -+\n\t.x";
    std::mt19937 random(11);
    for (int i = 0; i < 500; ++i) {
        // The leading digit makes sure that there is at least one sample, since a trace without
        // text is dropped.
        std::string text = "1";
        for (int n = random() % 300; n > 0; --n)
            text += alphabet[random() % (sizeof alphabet - 1)];
        std::vector<Values> expected;
        std::vector<std::string> samples;
        // The expected points come from the plain route: split at commas, then at blanks, then
        // toInt on a copy of each token. The reader has to match it whatever shortcuts it takes.
        splitTokens(text, samples, ",");
        for (const std::string& sample : samples) {
            std::vector<std::string> tokens;
            splitTokens(sample, tokens, " ");
            // Zeroed first, so a short sample leaves its missing values at 0. The loop below stops
            // at seven and drops the rest.
            int v[7] = {};
            for (size_t k = 0; k < tokens.size() && k < 7; ++k)
                v[k] = toInt(tokens[k].c_str());
            // Pressure is held at 0 from below. The timestamp goes through a 32-bit unsigned type
            // first, so -1 becomes 4294967295; widening the negative int directly would fill the
            // upper half of a 64-bit long as well.
            expected.push_back({double(v[0]), double(v[1]), double(v[2]), v[3] > 0 ? unsigned(v[3]) : 0u, v[4], v[5],
                                static_cast<unsigned>(v[6])});
        }
        EXPECT_EQ(readTrace(text), expected) << text;
    }
}

TEST(InkMLReader, LayersTracesAndAnnotations)
{
    InkMLFile file((kData + "/layers.wac").c_str());
    ASSERT_TRUE(file.isLoaded());
    SharedPointer<Document> document = file.getDocument();
    // layer3, Layer1, one without id and layer7x: the nested group and the
    // loose trace are not read.
    ASSERT_EQ(document->size(), 4u);
    const Layer& first = document->elements[0];
    ASSERT_EQ(first.size(), 2u);  // no contextRef, no text: dropped
    EXPECT_EQ(pointsOf(first.elements[0]),
              (std::vector<Values>{{10, 20, 5, 0, 0, 0, 0}, {1, 7, 0, 0, 0, 0, 0}, {-15, 0, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(first.elements[1].size(), 2u);
    EXPECT_EQ(first.annotations, (std::map<std::string, std::string>{{"empty", ""}, {"name", "b"}}));
    EXPECT_EQ(document->elements[1].size(), 0u);
    EXPECT_EQ(document->elements[2].size(), 0u);
    ASSERT_EQ(document->elements[3].size(), 1u);
    EXPECT_EQ(document->elements[3].elements[0].size(), 3u);
    EXPECT_EQ(document->annotations.at("title"), "Second");

    // Reading again starts from an empty document.
    EXPECT_TRUE(file.isLoaded());
    // A second read that added to the first would leave 8 layers.
    EXPECT_EQ(file.getDocument()->size(), 4u);
    EXPECT_TRUE(file.getDefinitions()->traceFormats.empty());
}

TEST(InkMLReader, WholeFileOutcomes)
{
    struct Case {
        // In the last case replace(0, 0, ...) removes nothing and puts "<ink>" in front of the 200
        // letters, so the text is an opened root, a long run of text and then 200 '<' characters
        // that never form a tag.
        std::string text;
        bool loaded;
        // An empty message asks for more than no match: the log has to stay empty.
        std::string message;
    } cases[] = {
        {"<ink/>", true, ""},
        {"<?xml version=\"1.0\"?><ink><annotation type=\"a\">x</annotation></ink>", true, ""},
        {"<notink/>", false, "WARNING invalid doc format - no ink tag found "},
        {"<ink><tracegroup>", false, "WARNING failed to load document from file "},
        {"", false, "WARNING failed to load document from file "},
        {std::string(200, 'x').replace(0, 0, "<ink>") + std::string(200, '<'), false,
         "WARNING failed to load document from file "},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        // Set up before the file is read, so that it catches the lines of this case only.
        LogCapture capture;
        writeFile(dir / "f.wac", c.text);
        InkMLFile file((dir / "f.wac").c_str());
        EXPECT_EQ(file.isLoaded(), c.loaded) << c.text;
        if (c.message.empty())
            EXPECT_TRUE(capture.lines().empty()) << c.text;
        else
            EXPECT_TRUE(capture.contains(c.message, "DocumentSerializer::DeSerialize")) << c.text;
    }
    InkMLFile missing("/nonexistent/f.wac");
    EXPECT_FALSE(missing.isLoaded());
}

TEST(InkMLReader, RefusesDeepNestingBeforeParsing)
{
    // TinyXML parses nested elements by recursion, so a depth of 100000 could use up the stack.
    // The depth therefore has to be measured on the raw text, before any tree is built.
    std::string deep = "<ink>";
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    LogCapture capture;
    Document document;
    DocumentSerializer reader(&document);
    EXPECT_FALSE(reader.DeSerializeText(deep, nullptr));
    // The text is also not well formed, as no tag is closed. That the log names the nesting limit
    // shows that the limit is checked first.
    EXPECT_TRUE(capture.contains("WARNING document exceeds the nesting limit", "DocumentSerializer::DeSerialize"));
    // Markup hidden in comments, CDATA and attribute values does not count;
    // a '>' inside a value does not end the tag.
    const size_t noText = SIZE_MAX;
    // What counts is a, f and h, three levels; an element that closes itself is a level too.
    // Taking the '>' inside y as the end of the tag would misread the rest.
    EXPECT_EQ(scanXmlMarkup("<a><!--<b><c>--><![CDATA[<d><e>]]><f x='<g>' y=\"/>\"><h/></f></a>", noText).deepest, 3);
    EXPECT_EQ(scanXmlMarkup("<?pi <a>?><b/>", noText).deepest, 1);
}

// Text that TinyXML reads where it lies gives the tree that a copy of it
// with NUL bytes after it gives: pieces of markup, entities and UTF-8
// sequences, whole or cut, in any order and at the end.
TEST(InkMLReader, TextReadInPlaceLoadsAsItsPaddedCopy)
{
    // Some pieces are UTF-8 sequences without their last bytes: C3 announces one more byte, E2 82
    // lacks one and F0 9F lacks two. Joined at random, they end up before markup or at the very
    // end of the text.
    const char* const pieces[] = {
        "<a>",    "</a>", "<b x='1'/>", "<c y=\"\xC3\xA9\">", "</c>", "7 8,9",    " ",        "\n",       "&amp;",
        "&#x41;", "&#",   "\xC3\xA9",   "\xE2\x82\xAC",       "\xC3", "\xE2\x82", "\xF0\x9F", "<!--x-->", "<![CDATA[<"};
    // A declaration without an encoding makes TinyXML read UTF-8.
    const std::string declaration = "<?xml version=\"1.0\"?>";
    // TinyXML takes the length of a UTF-8 character from its first byte, so a sequence cut short
    // at the end of the text points past it. In the last text the C3 claims the '<' of the end tag
    // instead. Random joining might miss these, so they are always tried.
    std::vector<std::string> texts = {declaration + "<a>xx\xC3", declaration + "<a>\xE2\x82", declaration + "<a>\xF0",
                                      declaration + "<a>\xF0\x9F\x98", declaration + "<a>x\xC3</a>"};
    std::mt19937 random(11);
    for (int i = 0; i < 3000; ++i) {
        std::string text = random() % 4 ? declaration : "";
        text += random() % 2 ? "<a>" : "";
        for (int n = int(random() % 8); n > 0; --n)
            text += pieces[random() % (sizeof pieces / sizeof pieces[0])];
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        // Markup left past the terminator, which a read beyond it would
        // take into the tree.
        std::string stale = text + "qqqq<q/>qqqq";
        // Shrinking puts a NUL where the text ends and leaves "qqq<q/>qqqq" behind it in the
        // buffer. A loader that steps over the end would add a q element or text to the tree, and
        // the dumps would differ.
        stale.resize(text.size());
        EXPECT_EQ(treeLoaded(stale), treeParsedWhole(text)) << text;
    }
}

// Long texts that the loader sets aside while TinyXML parses the markup come
// back as TinyXML reads them in the whole text: sample lists beside
// entities, character references, UTF-8, NUL bytes, the stand-in byte,
// blank runs, runs outside the root, markup in comments, CDATA and values,
// and documents cut short.
TEST(InkMLReader, TextsSetAsideLoadAsTheWholeText)
{
    // A sample list of 78 characters, long enough to serve as the kind of text that the loader
    // sets aside.
    const std::string samples = "10 20 0 512 3 -4 100,11 21 0 600 3 -4 110,12 22 0 700 3 -4 120,13 23 0 9 1 1 1";
    // The plain sample list stands here three times to be drawn more often. In the piece with the
    // NUL byte the string is built from a count and a character, because a literal "\0" would be
    // taken as empty; the <a> after it must not reach the tree.
    const std::string pieces[] = {"<a>",
                                  "</a>",
                                  "<trace contextRef=\"#c\">",
                                  "</trace>",
                                  "<b x='>' y=\"/>\"/>",
                                  "<c y=\"\xF0\">",
                                  "</c>",
                                  samples,
                                  samples,
                                  samples,
                                  "\n" + samples + "\n",
                                  std::string(80, ' '),
                                  std::string(70, '\n') + "x",
                                  samples + "&amp;",
                                  samples + "&#1;",
                                  "&#x41;",
                                  samples + "\xC3\xA9",
                                  "\xF0\x9F",
                                  samples + std::string(1, '\0') + "<a>",
                                  samples + "\x01",
                                  "<!--" + samples + "-->",
                                  "<![CDATA[" + samples + "]]>",
                                  "<?pi " + samples + "?>",
                                  "<!DOCTYPE x>",
                                  "<",
                                  "=\"",
                                  "'"};
    // TinyXML reads a quoted '>' into a declaration's version, so there the
    // stand-in lands in a value, and a text node of one such byte (written
    // out or by reference) must not pass for it.
    const std::string quotedEnd = "<?xml version=\"1.0\"?><ink><?xml version='>" + samples + "<b/>'?>";
    // The first three are well formed or nearly so, with long runs inside the root, after it and
    // on two levels. They are used again at the end of this test, so their places in the list
    // matter.
    std::vector<std::string> texts = {"<ink>" + samples + "</ink>", "<ink></ink>" + samples + "<a/>",
                                      "<ink><a>" + samples + "</a>" + samples + "</ink>", quotedEnd + "&#1;</ink>",
                                      quotedEnd + "\x01</ink>"};
    std::mt19937 random(5);
    for (int i = 0; i < 4000; ++i) {
        // Declaration, opening tag and closing tag are drawn apart from each other, so many texts
        // lack a root, leave it open or close one that was never opened.
        std::string text = random() % 4 ? "<?xml version=\"1.0\"?>" : "";
        text += random() % 4 ? "<ink>" : "";
        for (int n = int(random() % 10); n > 0; --n)
            text += pieces[random() % (sizeof pieces / sizeof pieces[0])];
        text += random() % 4 ? "</ink>" : "";
        texts.push_back(text);
    }
    for (const std::string& text : texts)
        EXPECT_EQ(treeLoaded(text), treeParsedWhole(text)) << text;

    // A document loaded again holds the new text's tree alone, whichever
    // way either text was parsed.
    for (const std::string& first : {texts[0], texts[1] + "&#38;"})
        for (const std::string& second : {texts[2], texts[2] + "<!--&#38;-->"}) {
            // The same document is loaded twice on purpose. A character reference anywhere makes
            // TinyXML parse the whole text, so the appended &#38; picks the other route, and the
            // two loops cover the four orders of the two routes.
            TiXmlDocument document;
            EXPECT_EQ(loadXmlText(first, document), XmlLoadResult::Loaded) << first;
            EXPECT_EQ(loadXmlText(second, document), XmlLoadResult::Loaded) << second;
            // The dump is compared with the second text alone; a node or a set-aside text left
            // from the first would show up here.
            EXPECT_EQ(treeOf(document), treeParsedWhole(second)) << first << second;
        }
}

namespace {

// Every field of a document and its regions, in a text.
std::string describe(const Document& document)
{
    std::ostringstream out;
    // A generic lambda, because document, layer and stroke are different types that all carry
    // boundsMin and boundsMax.
    const auto corners = [&](const auto& region) {
        const Point& lower = region.boundsMin.get();
        const Point& upper = region.boundsMax.get();
        out << " [" << lower.x.get() << " " << lower.y.get() << " " << upper.x.get() << " " << upper.y.get() << "]";
    };
    const auto annotations = [&](const std::map<std::string, std::string>& all) {
        // A std::map is walked in the order of its keys, so equal annotations give equal text
        // however they were added.
        for (const auto& [type, text] : all)
            out << " " << type << "=" << text;
    };
    out << "loaded " << document.loaded.get();
    corners(document);
    annotations(document.annotations);
    for (const Layer& layer : document.elements) {
        out << "\nlayer";
        corners(layer);
        annotations(layer.annotations);
        for (const Stroke& stroke : layer.elements) {
            out << "\n stroke";
            corners(stroke);
            for (const Point& p : stroke.elements)
                out << "\n  " << p.x.get() << " " << p.y.get() << " " << p.z.get() << " " << p.pressure.get() << " "
                    << p.tiltX.get() << " " << p.tiltY.get() << " " << p.timestamp.get();
        }
    }
    return out.str();
}

// What the reader makes of the text: its answer, its reason, its log lines
// and the document.
std::string readingOf(const std::string& text)
{
    // The capture has to exist before the reader runs, or its lines would be missing from the
    // result.
    LogCapture capture;
    Document document;
    DocumentSerializer reader(&document);
    // The reason is part of the text only for a refusal. The document is described in both cases,
    // so whatever a refused read leaves behind has to agree as well.
    std::string out = reader.DeSerializeText(text, nullptr) ? "read\n" : "refused: " + reader.failure + "\n";
    for (const std::string& line : capture.messages())
        out += line + "\n";
    return out + describe(document);
}

// A sample list of numbers short and long, signed, decimal, with junk and
// line breaks among them; the standard form's marks, now and then.
std::string randomSamples(std::mt19937& random, bool standard)
{
    // The first twelve are numbers and junk that both forms get. The last four are the marks of
    // the standard form.
    const char* const tokens[] = {
        "0",   "7", "-15", "+3", "30000", "1700000000123", "-99999999999", "2.5", "1e3", "abc", "12x",
        "\t4", "?", "*",   "'",  "\""};
    std::string text;
    // Twenty to 139 steps, mostly enough for a long run of text.
    for (int n = 20 + int(random() % 120); n > 0; --n) {
        const unsigned pick = random() % 24;
        if (pick < 16)
            text += tokens[standard || pick < 12 ? pick % 12 : pick];
        else
            text += pick < 20 ? " " : pick < 23 ? "," : "\n";
        text += ' ';
    }
    return text;
}

}  // namespace

// The reader gives the same answer, reasons, log lines and documents when
// the loader sets the sample lists aside as when TinyXML reads the whole
// text (as it does when a character reference stands anywhere): own and
// standard files, whole and cut short.
TEST(InkMLReader, DocumentsReadAlikeWithTextsSetAsideOrParsedWhole)
{
    std::mt19937 random(3);
    for (int i = 0; i < 300; ++i) {
        // About one text in three is in the standard form. The namespace marks it, and it brings a
        // trace format whose F channel has to be scaled.
        const bool standard = random() % 3 == 0;
        std::string body;
        if (standard)
            body +=
                "<traceFormat><channel name=\"X\"/><channel name=\"Y\"/><channel name=\"F\" max=\"4\"/>"
                "</traceFormat>";
        for (int layer = int(random() % 4); layer > 0; --layer) {
            body += "<tracegroup id=\"layer" + std::to_string(random() % 9) + "\">\n";
            // About one trace in five has no contextRef, which drops it in the own form, so the
            // traces that are left out have to agree too.
            for (int trace = int(random() % 5); trace > 0; --trace)
                body += std::string(random() % 5 ? "<trace contextRef=\"#c\">" : "<trace>") +
                        randomSamples(random, standard) + "</trace>\n";
            if (random() % 3 == 0)
                body += "<annotation type=\"name\">" + randomSamples(random, false) + "</annotation>";
            body += "</tracegroup>\n";
        }
        body += "</ink>\n";
        // About every fifth body is cut at a random place. The body is never empty here, since it
        // ends in </ink> and a line break, so the remainder is well defined.
        if (random() % 5 == 0)
            body.resize(random() % body.size());
        const std::string opening = standard ? "<ink xmlns=\"http://www.w3.org/2003/InkML\"" : "<ink";
        const std::string setAside = "<?xml version=\"1.0\"?>\n" + opening + ">" + body;
        // The two texts differ only in the note attribute, whose character reference forces the
        // whole text through TinyXML. It stands in the opening tag, outside the body, so cutting
        // the body cannot remove it, and the description does not include it.
        const std::string whole = "<?xml version=\"1.0\"?>\n" + opening + " note=\"&#38;\">" + body;
        EXPECT_EQ(readingOf(setAside), readingOf(whole)) << setAside;
    }
}

TEST(InkMLDefinitions, ReadsBrushesFormatsAndContexts)
{
    LogCapture capture;
    InkMLFile file((kData + "/definitions.wac").c_str());
    ASSERT_TRUE(file.isLoaded());
    SharedPointer<InkMLDefinitions> definitions = file.getDefinitions();
    EXPECT_TRUE(
        capture.contains("WARNING failed to find id attribute in Trace format tag", "TraceFormat::DeSerialize"));
    // A trace format without an id is warned about and left out, but the read goes on and
    // succeeds. The size is asserted before front() is used.
    ASSERT_EQ(definitions->traceFormats.size(), 1u);
    const TraceFormat& format = definitions->traceFormats.front();
    ASSERT_EQ(format.size(), 3u);
    auto channel = format.begin();
    EXPECT_EQ(channel->channelName.get(), "X");
    EXPECT_EQ(channel->type.get(), Channel::DECIMAL);
    EXPECT_EQ(channel->minimum.get(), -3000);
    // The iterator moves inside the expectation; GoogleTest evaluates each argument once, so this
    // is the second channel. The next line moves on to the third, and the one after it stays
    // there.
    EXPECT_EQ((++channel)->type.get(), Channel::INTEGER);
    EXPECT_EQ((++channel)->channelName.get(), "P");
    EXPECT_EQ(channel->type.get(), Channel::INTEGER);  // "FLOAT" is no type name

    ASSERT_EQ(definitions->brushes.size(), 2u);
    const Brush& ink = definitions->brushes.front();
    EXPECT_EQ(ink.id, "ink");
    EXPECT_EQ(ink.colour.get(), "Blue");
    EXPECT_EQ(ink.width.get(), 3u);
    EXPECT_EQ(ink.height.get(), 0u);
    EXPECT_EQ(ink.transparency.get(), 50u);
    EXPECT_TRUE(ink.antialiased.get());
    EXPECT_FALSE(ink.fitToCurve.get());
    EXPECT_TRUE(ink.ignorePressure.get());
    EXPECT_EQ(ink.penTip.get(), "Pencil");
    const Brush& empty = definitions->brushes.back();
    EXPECT_EQ(empty.colour.get(), "");
    EXPECT_EQ(empty.width.get(), 8u);
    EXPECT_FALSE(empty.ignorePressure.get());

    ASSERT_EQ(definitions->contexts.size(), 3u);
    auto context = definitions->contexts.begin();
    // Compares addresses, not contents: a context points at the brush and format held by the same
    // definitions object. Those lists must therefore keep their elements in place, and the
    // definitions must live as long as a context is used.
    EXPECT_EQ(context->brush.get(), &ink);
    EXPECT_EQ(context->traceFormat.get(), &format);
    ++context;
    // A context without a brush reference reads without complaint and holds a null pointer, so
    // users of a context have to check for it.
    EXPECT_EQ(context->brush.get(), nullptr);
    EXPECT_EQ(context->traceFormat.get(), &format);
    EXPECT_EQ((++context)->traceFormat.get(), nullptr);
}

TEST(InkMLDefinitions, ContextFailures)
{
    // Put in front of each failing context, so that there is something valid to refer to and
    // something already read that must survive the failure.
    const std::string objects =
        "<traceFormat id=\"pen\"/><brush id=\"ink\"><annotationXML/></brush>"
        "<context id=\"ok\"/>";
    struct Case {
        // A reference needs its leading '#': "ink" is refused as a value although a brush of that
        // id exists, while "#other" is well formed and fails only in the lookup of "other".
        std::string context;
        // Has to match the logged text letter for letter, down to its double blank.
        std::string message;
    } cases[] = {
        {"<context brushRef=\"#ink\"/>", "WARNING failed to find id attbiute for trace context"},
        {"<context id=\"c\" brushRef=\"ink\"/>", "SEVERE invalid brushRef value found"},
        {"<context id=\"c\" traceFormatRef=\"pen\"/>", "SEVERE invalid traceFormatRef value found"},
        {"<context id=\"c\" brushRef=\"#other\"/>", "SEVERE failed to find brush ref id, other"},
        {"<context id=\"c\" traceFormatRef=\"#other\"/>", "SEVERE failed to find trace format ref id,  other"},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        InkMLDefinitions definitions;
        EXPECT_FALSE(readDefinitions(objects + c.context + "<context id=\"after\"/>", definitions));
        EXPECT_TRUE(capture.contains(c.message, "InkMLDefinitions::DeSerialize")) << c.message;
        // Reading stops at the first bad context. "ok" came before it and stays, "after" is never
        // reached, so one context remains of three.
        EXPECT_EQ(definitions.contexts.size(), 1u) << c.message;
        EXPECT_EQ(definitions.brushes.size(), 1u);
    }
    InkMLDefinitions none;
    // No definitions element is no error: there is simply nothing to read.
    EXPECT_TRUE(none.DeSerialize(nullptr));
    EXPECT_TRUE(none.contexts.empty());
}

TEST(InkMLDefinitions, DefaultsWriteAndReadBack)
{
    DefaultInkMLDefinitions defaults;
    TiXmlDocument xml;
    TiXmlElement* ink = addElement(&xml, "ink");
    ASSERT_TRUE(defaults.Serialize(ink));
    TiXmlElement* element = ink->FirstChildElement("definitions");
    ASSERT_NE(element, nullptr);
    // The defaults hold no brush, which is why the default context below must be written without a
    // brushRef attribute and read back with a null brush.
    EXPECT_EQ(selectChildren(element, "brush").size(), 0u);
    auto formats = selectChildren(element, "traceFormat");
    ASSERT_EQ(formats.size(), 1u);
    EXPECT_STREQ(formats[0]->Attribute("id"), "default");
    EXPECT_EQ(selectChildren(formats[0], "channel").size(), 6u);
    EXPECT_STREQ(formats[0]->FirstChildElement("channel")->Attribute("type"), "DECIMAL");
    auto contexts = selectChildren(element, "context");
    ASSERT_EQ(contexts.size(), 1u);
    EXPECT_STREQ(contexts[0]->Attribute("id"), "default-context");
    EXPECT_STREQ(contexts[0]->Attribute("traceFormatRef"), "#default");
    EXPECT_EQ(contexts[0]->Attribute("brushRef"), nullptr);

    InkMLDefinitions read;
    // Reads from the very tree that was just written, so writer and reader are checked against
    // each other without a file between them.
    ASSERT_TRUE(read.DeSerialize(element));
    ASSERT_EQ(read.traceFormats.size(), 1u);
    const TraceFormat& format = read.traceFormats.front();
    EXPECT_EQ(format.id, "default");
    ASSERT_EQ(format.size(), 6u);
    // Walks along with the loop over the channels read back, so their order is checked as well. It
    // stays in range because six channels were written and six are asserted to have been read.
    auto expected = defaults.traceFormats.front().begin();
    for (const Channel& channel : format) {
        EXPECT_EQ(channel.channelName.get(), expected->channelName.get());
        EXPECT_EQ(channel.type.get(), expected->type.get());
        EXPECT_EQ(channel.minimum.get(), expected->minimum.get());
        EXPECT_EQ(channel.maximum.get(), expected->maximum.get());
        EXPECT_EQ(channel.units.get(), expected->units.get());
        ++expected;
    }
    ASSERT_EQ(read.contexts.size(), 1u);
    // The context read back must point at the format in its own definitions, not at the one in
    // defaults.
    EXPECT_EQ(read.contexts.front().traceFormat.get(), &format);
    EXPECT_EQ(read.contexts.front().brush.get(), nullptr);
}

TEST(InkMLReader, CancelledReaderRefusesToRead)
{
    InkMLFile file((kData + "/layers.wac").c_str());
    // Cancelling after construction still leaves the document empty, so the file is not read by
    // the constructor. A cancelled reader answers that it is not loaded and yet gives out a
    // document, with none of the four layers that the same file yields above.
    file.cancel();
    EXPECT_FALSE(file.isLoaded());
    EXPECT_EQ(file.getDocument()->size(), 0u);
}
