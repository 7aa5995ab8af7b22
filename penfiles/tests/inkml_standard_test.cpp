// InkML in the standard form other programs write (namespaces, trace
// groups, trace formats, difference-coded samples), and files from which
// nothing can be read.
#include "penfiles/inkml_file.h"

#include "penfiles_test_support.h"

#include <ostream>

using namespace Epos;
using namespace penfiles_test;

namespace {

const std::string kData = std::string(QM_PENFILES_TEST_DIR) + "/data";
// Goes into the opening tag of a test text. Some cases leave it out or bind the namespace to a
// prefix instead, because the reader has to take those forms as well.
const std::string kInkML = "xmlns=\"http://www.w3.org/2003/InkML\"";

// A plain copy of the values of one point, so that a whole drawing can be written as a literal and
// compared in one step.
struct Sample {
    double x, y, z;
    unsigned pressure;
    int tiltX, tiltY;
    unsigned long timestamp;
};

bool operator==(const Sample& a, const Sample& b)
{
    // Coordinates are compared exactly, without a tolerance. That works because the expected
    // fractions, such as 10.25 or -.75, have exact binary forms; a value like 0.1 would depend on
    // how the reader computes it.
    return a.x == b.x && a.y == b.y && a.z == b.z && a.pressure == b.pressure && a.tiltX == b.tiltX &&
           a.tiltY == b.tiltY && a.timestamp == b.timestamp;
}

// GoogleTest prints a failed comparison with this operator. It has to stay in the namespace of
// Sample, where lookup by argument type finds it even for samples inside nested vectors.
std::ostream& operator<<(std::ostream& out, const Sample& s)
{
    return out << "(" << s.x << " " << s.y << " " << s.z << " p" << s.pressure << " " << s.tiltX << " " << s.tiltY
               << " t" << s.timestamp << ")";
}

// A sample with no depth, tilt or time, as most cases need.
Sample xy(double x, double y, unsigned pressure = 0) { return {x, y, 0, pressure, 0, 0, 0}; }

// Layers of strokes of samples.
using Drawing = std::vector<std::vector<std::vector<Sample>>>;

// Keeps empty layers and strokes as empty lists, so a layer too many or a stroke without points
// makes a comparison fail instead of passing unseen.
Drawing drawingOf(const Document& document)
{
    Drawing drawing;
    for (const Layer& layer : document.elements) {
        drawing.emplace_back();
        for (const Stroke& stroke : layer.elements) {
            drawing.back().emplace_back();
            for (const Point& p : stroke.elements)
                drawing.back().back().push_back({p.x.get(), p.y.get(), p.z.get(), p.pressure.get(), p.tiltX.get(),
                                                 p.tiltY.get(), p.timestamp.get()});
        }
    }
    return drawing;
}

}  // namespace

TEST(InkMLStandard, ThreeTracesWithPressureReadIntoThePressureChannel)
{
    LogCapture capture;
    InkMLFile file((kData + "/w3c_pressure.wac").c_str());
    ASSERT_TRUE(file.isLoaded());
    EXPECT_EQ(file.failure(), "");
    // The named pointer must outlive the reference taken from it on the next line.
    SharedPointer<Document> shared = file.getDocument();
    const Document& document = *shared.get();
    // F runs from 0 to 1 in the file and from 0 to 1023 in a point.
    EXPECT_EQ(drawingOf(document), (Drawing{{{xy(10.25, 20.5, 512), xy(11.75, 21, 256), xy(13, 22.125, 1023)},
                                             {xy(30, 40, 102), xy(31.5, 41.5, 205)},
                                             {xy(50, 60, 767)}}}));
    EXPECT_EQ(document.annotations.at("title"), "Three strokes");
    EXPECT_EQ(document.elements[0].annotations.at("name"), "strokes");
    // The smallest x comes from the first stroke and the largest y from the last, so the
    // document's bounds must take in all strokes.
    EXPECT_EQ(document.boundsMin.get().x.get(), 10.25);
    EXPECT_EQ(document.boundsMax.get().y.get(), 60);
    // The program's own definitions are not looked for in a standard file.
    EXPECT_TRUE(file.getDefinitions()->contexts.empty());
    EXPECT_TRUE(capture.lines().empty());
}

TEST(InkMLStandard, FormsOfTheStandard)
{
    // With a maximum of 1023 the F values equal a point's pressure units, so a 3 in the text is
    // expected as pressure 3. With a maximum of 1, as in the case on intermittent channels, a 1
    // becomes 1023.
    const std::string xyf =
        "<traceFormat><channel name=\"X\"/><channel name=\"Y\"/><channel name=\"F\" max=\"1023\"/>"
        "</traceFormat>";
    // In the case on differences, '23'43 adds (23, 43) to (1125, 18432) and gives (1148, 18475).
    // Then "7"-8 changes the step itself to (30, 35), giving (1178, 18510), and 3-6 changes it to
    // (33, 29), giving (1211, 18539). A mark stays in force for later samples until another
    // replaces it.
    struct Case {
        const char* what;
        // Two texts guard the reader's own logic. The context "loop" refers to itself, so
        // following references has to end; its trace then falls back to X and Y and the third
        // value is ignored. The empty traceGroup at the end of the nested case must not leave an
        // empty layer.
        std::string text;
        // Tilts are rounded, not cut off: -10.4 is expected as -10 and 20.6 as 21. Channels left
        // out of a sample are expected as zero.
        Drawing drawing;
    } cases[] = {
        {"prefixed namespace, format by reference, F in device units",
         "<i:ink xmlns:i=\"http://www.w3.org/2003/InkML\"><i:definitions>"
         "<i:traceFormat xml:id=\"f\"><i:channel name=\"X\"/><i:channel name=\"Y\"/>"
         "<i:channel name=\"F\" min=\"0\" max=\"1023\"/></i:traceFormat>"
         "<i:context xml:id=\"c\" traceFormatRef=\"#f\"/></i:definitions>"
         "<i:trace contextRef=\"#c\">1 2 300,3 4 1023</i:trace></i:ink>",
         {{{xy(1, 2, 300), xy(3, 4, 1023)}}}},
        {"no namespace, camel-case group, plain id, default X Y",
         "<ink><traceGroup id=\"g\"><trace>1.5 2.25, 3 4</trace></traceGroup></ink>",
         {{{xy(1.5, 2.25), xy(3, 4)}}}},
        {"traces under ink gather in one layer where the first stands",
         "<ink " + kInkML +
             "><traceGroup><trace>1 1</trace></traceGroup><trace>2 2</trace>"
             "<tracegroup><trace>3 3</trace></tracegroup><trace>4 4</trace></ink>",
         {{{xy(1, 1)}}, {{xy(2, 2)}, {xy(4, 4)}}, {{xy(3, 3)}}}},
        {"first and second differences, signs as separators",
         "<ink " + kInkML + "><trace>1125 18432,'23'43,\"7\"-8,3-6</trace></ink>",
         {{{xy(1125, 18432), xy(1148, 18475), xy(1178, 18510), xy(1211, 18539)}}}},
        {"repeat marks continue the last step; hexadecimal values",
         "<ink " + kInkML + "><trace>0 0,'1'1,**,!#A !#1F</trace></ink>",
         {{{xy(0, 0), xy(1, 1), xy(2, 2), xy(10, 31)}}}},
        {"a context under ink changes the current format",
         "<ink " + kInkML +
             "><trace>1 2</trace><context><traceFormat><channel name=\"Y\"/><channel name=\"X\"/>"
             "</traceFormat></context><trace>1 2</trace></ink>",
         {{{xy(1, 2)}, {xy(2, 1)}}}},
        {"a trace format under ink; time, depth, tilt; unknown channels skipped",
         "<ink " + kInkML +
             "><traceFormat><channel name=\"X\"/><channel name=\"Y\"/><channel name=\"Z\"/><channel name=\"S\"/>"
             "<channel name=\"OTx\"/><channel name=\"OTy\"/><channel name=\"T\"/></traceFormat>"
             "<trace>1 2 3 T -10.4 20.6 7</trace></ink>",
         {{{{1, 2, 3, 0, -10, 21, 7}}}}},
        {"intermittent channels may be left out",
         "<ink " + kInkML +
             "><traceFormat><channel name=\"X\"/><channel name=\"Y\"/><intermittentChannels>"
             "<channel name=\"F\" max=\"1\"/></intermittentChannels></traceFormat><trace>1 2 1, 3 4</trace></ink>",
         {{{xy(1, 2, 1023), xy(3, 4)}}}},
        {"nested groups join their top group; a group's context, a trace's own",
         "<ink " + kInkML + "><definitions><context xml:id=\"p\">" + xyf +
             "</context><context xml:id=\"yx\"><traceFormat><channel name=\"Y\"/><channel name=\"X\"/>"
             "</traceFormat></context></definitions>"
             "<traceGroup contextRef=\"#p\"><trace>1 2 3</trace><traceGroup><trace>4 5 6</trace></traceGroup>"
             "<trace contextRef=\"#yx\">7 8</trace></traceGroup><traceGroup/></ink>",
         {{{xy(1, 2, 3)}, {xy(4, 5, 6)}, {xy(8, 7)}}}},
        {"contexts build on the context they refer to",
         "<ink " + kInkML + "><definitions><context xml:id=\"a\">" + xyf +
             "</context><context xml:id=\"b\" contextRef=\"#a\"/><context xml:id=\"loop\" contextRef=\"#loop\"/>"
             "</definitions><trace contextRef=\"#b\">1 2 3</trace><trace contextRef=\"#loop\">4 5 6</trace></ink>",
         {{{xy(1, 2, 3)}, {xy(4, 5)}}}},
        {"a trace that breaks the grammar is dropped, the others stay",
         "<ink " + kInkML + "><trace>1 2 x</trace><trace>3 4,</trace><trace>' ,5 6</trace></ink>",
         {{{xy(3, 4)}}}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh document and reader, so nothing read before can show up in a
        // later comparison.
        Document document;
        DocumentSerializer reader(&document);
        // A text with some bad traces still reads successfully as long as one trace is good; the
        // last case keeps only its second trace.
        EXPECT_TRUE(reader.DeSerializeText(c.text, nullptr)) << c.what << ": " << reader.failure;
        EXPECT_EQ(drawingOf(document), c.drawing) << c.what;
    }

    // The same forms together in one file.
    InkMLFile file((kData + "/w3c_forms.wac").c_str());
    ASSERT_TRUE(file.isLoaded()) << file.failure();
    SharedPointer<Document> shared = file.getDocument();
    const Drawing drawing = drawingOf(*shared.get());
    // Sizes are asserted before the lists are indexed, since an index past the end of a vector is
    // undefined.
    ASSERT_EQ(drawing.size(), 2u);
    EXPECT_EQ(drawing[0][0].back(), xy(1282, 18588));
    // Fractions without a leading zero are part of the number grammar too.
    EXPECT_EQ(drawing[0][1], (std::vector<Sample>{xy(4.5, -2.25), xy(.5, -.75)}));
    ASSERT_EQ(drawing[1].size(), 3u);
    EXPECT_EQ(drawing[1][0],
              (std::vector<Sample>{{10, 10, 0, 512, 0, 0, 0}, xy(11, 12, 600), {12, 14, 0, 700, 0, 0, 16}}));
    EXPECT_EQ(drawing[1][1], (std::vector<Sample>{{32, 48, 0, 0, -12, 40, 0}, {21, 31, 0, 0, -11, 39, 0}}));
    EXPECT_EQ(drawing[1][2], (std::vector<Sample>{xy(5, 5, 1), xy(6, 6, 1), xy(7, 7, 1)}));
    EXPECT_EQ(shared->elements[1].annotations.at("name"), "outer");
}

TEST(InkMLStandard, AFileWithNothingReadableFailsWithItsReason)
{
    struct Case {
        // Letter case decides in the third row: without a namespace, lower-case tracegroup is
        // taken as the program's own form, where a trace needs a contextRef. The camel-case
        // traceGroup of the test above reads without one.
        std::string text;
        // The reason counts traces inside and outside groups together, so one loose trace and one
        // in a group make 2. A single trace gets a wording of its own.
        std::string failure;
        std::string logged;
    } cases[] = {
        {"<ink " + kInkML + "><trace>x</trace><traceGroup><trace>1 2 !</trace></traceGroup></ink>",
         "none of its 2 traces could be read", "WARNING no trace could be read"},
        {"<inkml:ink xmlns:inkml=\"http://www.w3.org/2003/InkML\"><inkml:trace>;</inkml:trace></inkml:ink>",
         "its one trace could not be read", "WARNING no trace could be read"},
        // The program's own form: every trace lacks its context reference.
        {"<ink><tracegroup id=\"layer0\"><trace>1 2</trace><trace>3 4</trace></tracegroup></ink>",
         "none of its 2 traces could be read", "WARNING no trace could be read"},
        {"<notink/>", "no \"ink\" element: not an InkML file", "WARNING invalid doc format - no ink tag found "},
        {"<ink><trace>", "not well-formed XML", "WARNING failed to load document from file "},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        // A new capture for each case keeps a line logged for one text from satisfying the check
        // of the next.
        LogCapture capture;
        writeFile(dir / "f.wac", c.text);
        InkMLFile file((dir / "f.wac").c_str());
        EXPECT_FALSE(file.isLoaded()) << c.text;
        // Even after a failed read there is a document to ask; its loaded flag carries the
        // outcome.
        EXPECT_FALSE(file.getDocument()->loaded.get());
        EXPECT_EQ(file.failure(), c.failure) << c.text;
        EXPECT_TRUE(capture.contains(c.logged, "DocumentSerializer::DeSerialize")) << c.text;
    }

    InkMLFile unreadable((kData + "/w3c_unreadable.wac").c_str());
    EXPECT_FALSE(unreadable.isLoaded());
    EXPECT_EQ(unreadable.failure(), "none of its 2 traces could be read");
    InkMLFile missing("/nonexistent/f.wac");
    EXPECT_FALSE(missing.isLoaded());
    // A path that cannot be opened has its own reason, apart from malformed XML and from a wrong
    // root element.
    EXPECT_EQ(missing.failure(), "the file cannot be read");

    // Nothing to read is not a failure: an empty drawing stays an empty one.
    for (const std::string& empty :
         {"<ink " + kInkML + "><definitions/><traceGroup/></ink>", std::string("<ink><definitions/></ink>")}) {
        // The difference from the cases above is that these texts hold no trace at all. Failure
        // needs at least one trace and none of them readable.
        Document document;
        DocumentSerializer reader(&document);
        EXPECT_TRUE(reader.DeSerializeText(empty, nullptr)) << empty;
        EXPECT_EQ(reader.failure, "");
        EXPECT_EQ(document.size(), 0u);
    }
}
