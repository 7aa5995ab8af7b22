/*
 * Saves pen documents and checks the result in three ways: by searching the written text, by
 * loading it again through InkMLFile, and by comparing with xmllint and a Python reader script.
 * The tests all save the document built by sampleDocument, so the expected strings and counts
 * depend on its values. The comparisons with outside tools also cover two files from the data
 * folder. Written files live in a ScratchDir, so its object has to stay alive for as long as their
 * paths are used.
 */
#include "penfiles/epos_xpath.h"
#include "penfiles/inkml_file.h"
#include "penfiles/xml_bounded_load.h"

#include "penfiles_test_support.h"

#include <dirent.h>
#include <sstream>

using namespace Epos;
using namespace penfiles_test;

namespace {

const std::string kData = std::string(QM_PENFILES_TEST_DIR) + "/data";

// The values are picked for their edge cases: annotations are set in reverse alphabetical order,
// the angle brackets, ampersand and quotes need escaping in XML, and 1234567 has one digit more
// than default stream output keeps. Changing one means changing the expected text in the round
// trip test.
Document sampleDocument()
{
    Document document;
    document.annotations["zeta"] = "last <&>";
    document.annotations["alpha"] = "first";
    Layer layer;
    layer.annotations["name"] = "ink \"one\"";
    Stroke stroke;
    stroke.add(Point(1234567, 12.5, -3, 512, -4, 5, 4000000000ul));
    stroke.add(Point(10, 20, 0, 0, 0, 0, 0));
    layer.add(stroke);
    // A stroke without points is lost on the way back, so a reader finds one stroke in this layer.
    // The empty layer added below does survive, and two layers are expected.
    layer.add(Stroke());
    document.add(layer);
    document.add(Layer());
    return document;
}

// Names starting with a dot are left out, which drops "." and ".." but also hidden files. A folder
// that cannot be opened gives an empty list. The order is that of readdir, so sort the result
// before comparing more than one name.
std::vector<std::string> filesIn(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* entry = ::readdir(d))
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        ::closedir(d);
    }
    return names;
}

// What our reader makes of a file, in read_wac.py's form.
std::string describeOurs(const std::string& path)
{
    InkMLFile file(path.c_str());
    // The ASSERT macros work only in functions returning void, so a failed load is recorded with
    // EXPECT and the path.
    EXPECT_TRUE(file.isLoaded()) << path;
    std::ostringstream out;
    for (const TraceFormat& format : file.getDefinitions()->traceFormats)
        for (const Channel& c : format)
            out << "channel " << c.channelName.get() << " " << Channel::typeName(c.type.get()) << " " << c.minimum.get()
                << " " << c.maximum.get() << " " << c.units.get() << "\n";
    for (const Layer& layer : file.getDocument()->elements)
        for (const Stroke& stroke : layer.elements) {
            // Printed even for a stroke without points. The test compares the whole string with
            // the script's output, so spaces, line ends and number format must agree exactly.
            out << "trace\n";
            for (const Point& p : stroke.elements)
                out << "p " << p.x.get() << " " << p.y.get() << " " << p.z.get() << " " << p.pressure.get() << " "
                    << p.tiltX.get() << " " << p.tiltY.get() << " " << p.timestamp.get() << "\n";
        }
    return out.str();
}

}  // namespace

TEST(InkMLWriter, WritesWhatTheReaderReadsBack)
{
    ScratchDir dir;
    Document document = sampleDocument();
    DefaultInkMLDefinitions definitions;
    ASSERT_TRUE(saveDocument((dir / "out.wac").c_str(), &document, &definitions));

    std::string text = readFile(dir / "out.wac");
    // "alpha" was set after "zeta", so this order shows that annotations come out by name and not
    // by time of insertion.
    EXPECT_LT(text.find("type=\"alpha\""), text.find("type=\"zeta\""));
    EXPECT_NE(text.find("<tracegroup id=\"layer1\""), std::string::npos);
    // 1234567 is cut to six significant digits, while the timestamp keeps all ten. A comma without
    // a space separates the points.
    EXPECT_NE(text.find("contextRef=\"#default-context\">1.23457e+06 12.5 -3 512 -4 5 4000000000,"
                        "10 20 0 0 0 0 0</trace>"),
              std::string::npos)
        << text;

    InkMLFile file((dir / "out.wac").c_str());
    ASSERT_TRUE(file.isLoaded());
    SharedPointer<Document> read = file.getDocument();
    EXPECT_EQ(read->annotations, document.annotations);
    ASSERT_EQ(read->size(), 2u);
    const Layer& layer = read->elements[0];
    EXPECT_EQ(layer.annotations, document.elements[0].annotations);
    // The empty stroke is written as an empty trace, which has no text.
    ASSERT_EQ(layer.size(), 1u);
    const Point& p = layer.elements[0].elements[0];
    EXPECT_EQ(p.x.get(), 1.0);  // six significant digits, read back by atoi
    // atoi stops at the first character that is not a digit: "12.5" gives 12, just as
    // "1.23457e+06" gives 1.
    EXPECT_EQ(p.y.get(), 12.0);
    // This value is above 2147483647, the limit of a signed 32-bit int, so the timestamp needs a
    // wider conversion than the coordinates.
    EXPECT_EQ(p.timestamp.get(), 4000000000ul);
    EXPECT_EQ(file.getDefinitions()->contexts.size(), 1u);
}

TEST(InkMLWriter, ReplacesTheTargetOnlyWhenComplete)
{
    ScratchDir dir;
    const std::string target = dir / "doc.wac";
    writeFile(target, "old");
    Document document = sampleDocument();
    ASSERT_TRUE(saveDocument(target.c_str(), &document, nullptr));
    EXPECT_NE(readFile(target).find("<ink>"), std::string::npos);
    // No other visible name may remain in the folder, such as a temporary file used while saving.
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"doc.wac"});

    // Copying bytes one by one into UTF-16 units is correct only while the scratch path is plain
    // ASCII.
    std::u16string wide = std::u16string(dir.path().begin(), dir.path().end()) + u"/\u00E9.wac";
    EXPECT_TRUE(saveDocument(wide.c_str(), &document, nullptr));
    // U+00E9 becomes the two UTF-8 bytes C3 A9 in the file name.
    EXPECT_NE(readFile(dir / "\xC3\xA9.wac").find("<ink>"), std::string::npos);

    // A missing parent folder is not created; the save reports failure.
    EXPECT_FALSE(saveDocument((dir / "missing/doc.wac").c_str(), &document, nullptr));
}

TEST(InkMLWriter, OutsideToolsAgree)
{
    ScratchDir dir;
    Document document = sampleDocument();
    DefaultInkMLDefinitions definitions;
    const std::string written = dir / "written.wac";
    ASSERT_TRUE(saveDocument(written.c_str(), &document, &definitions));
    for (const std::string& path : {written, kData + "/definitions.wac", kData + "/layers.wac"}) {
        int status = -1;
        // With --noout xmllint only parses, so exit status 0 means well-formed XML.
        runProgram({"xmllint", "--noout", path}, &status);
        EXPECT_EQ(status, 0) << path;
        std::string theirs =
            runProgram({"/usr/bin/python3", std::string(QM_PENFILES_TEST_DIR) + "/read_wac.py", path}, &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(describeOurs(path), theirs) << path;
    }
}

namespace {

// "/*[i]/*[j]..." of each element below the node, with the element.
void collectPaths(const TiXmlElement* element, const std::string& path,
                  std::vector<std::pair<std::string, const TiXmlElement*>>& out)
{
    // The element goes in before its children, so the list is in document order.
    out.emplace_back(path, element);
    int index = 0;
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        collectPaths(child, path + "/*[" + std::to_string(++index) + "]", out);
}

}  // namespace

// Our evaluator against libxml2's XPath on the relative forms of the
// queries, for every element of every fixture.
TEST(InkMLXPath, SelectionsMatchXmllint)
{
    ScratchDir dir;
    Document document = sampleDocument();
    DefaultInkMLDefinitions definitions;
    const std::string written = dir / "written.wac";
    ASSERT_TRUE(saveDocument(written.c_str(), &document, &definitions));
    // The names the readers select as children, and those they read text of.
    const char* children[] = {"channel", "traceFormat", "brush", "context", "tracegroup", "trace", "annotation"};
    const char* texts[] = {"color", "width", "height", "transparency", "antialiased", "pentip"};
    for (const std::string& path : {written, kData + "/definitions.wac", kData + "/layers.wac"}) {
        TiXmlDocument xml;
        ASSERT_EQ(loadXmlFile(path, xml), XmlLoadResult::Loaded);
        std::vector<std::pair<std::string, const TiXmlElement*>> elements;
        collectPaths(xml.RootElement(), "/*[1]", elements);
        for (const auto& [xpath, element] : elements) {
            // The empty first argument lets every later piece start with a comma. Joining the
            // thirteen queries into one expression needs one xmllint run per element instead of
            // thirteen.
            std::string expression = "concat(''";
            std::string ours;
            for (const char* name : children) {
                // The bar keeps neighbouring results apart: counts 1 and 12 give "1|12|", which
                // differs from "11|2|".
                expression += ",count(" + xpath + "/" + name + "),'|'";
                ours += std::to_string(selectChildren(element, (std::string("/") + name).c_str()).size()) + "|";
            }
            for (const char* name : texts) {
                // Here [1] applies within each parent, so several nodes may match; string() then
                // takes the first in document order.
                expression += ",string(" + xpath + "//" + name + "[1]/text()),'|'";
                ours += xpathText(element, name) + "|";
            }
            expression += ")";
            std::string theirs = runProgram({"xmllint", "--xpath", expression, path});
            // Our string ends in a bar, so removing the line ends that xmllint prints cannot
            // remove a part of the result.
            while (!theirs.empty() && theirs.back() == '\n')
                theirs.pop_back();
            EXPECT_EQ(ours, theirs) << path << " " << xpath;
        }
    }
}
