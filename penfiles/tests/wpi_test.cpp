/*
 * Checks the packet decoders on hand-made bytes and the whole parser on fixture files. Each .wpi
 * file in the case directory is parsed, its document and captured log are written out as text, and
 * that text must equal the .expected file beside it. Further tests pin single values, log
 * messages, cuts at each length and the wide-path constructor. A log capture has to exist before
 * the parser it watches, because the narrow-path constructor parses at once.
 */
#include "penfiles/epos_log.h"
#include "penfiles/wpi_parser.h"

#include "penfiles_test_support.h"

#include <dirent.h>
#include <algorithm>
#include <cstdio>
#include <sstream>

using namespace Epos;
using namespace penfiles_test;

namespace {

const std::string kCases = QM_WPI_CASES;

// The document and log in the generator's expected-file form.
std::string describe(bool result, const WpiDocument& document, const LogCapture& capture)
{
    // The line order is part of the format: result, log messages, then layers with their strokes
    // and points. A change here breaks the match with the .expected files.
    std::ostringstream out;
    out << "result " << (result && document.loaded.get()) << "\n";
    for (const std::string& message : capture.messages())
        out << "log " << message << "\n";
    for (const Layer& layer : document.elements) {
        out << "layer\n";
        for (const Stroke& stroke : layer.elements) {
            out << "stroke\n";
            for (const Point& p : stroke.elements) {
                char xy[80];
                // Seventeen significant digits tell any two different doubles apart, so a
                // coordinate that is off by its last bit still fails the match.
                std::snprintf(xy, sizeof xy, "%.17g %.17g", p.x.get(), p.y.get());
                out << "p " << xy << " " << p.pressure.get() << " " << p.tiltX.get() << " " << p.tiltY.get() << " "
                    << p.timestamp.get() << "\n";
            }
        }
    }
    return out.str();
}

std::vector<std::string> caseNames()
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(kCases.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            // The size test keeps the offset from wrapping below zero and leaves out a file called
            // just ".wpi".
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".wpi") == 0)
                names.push_back(name.substr(0, name.size() - 4));
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string parseDescribed(const std::string& name)
{
    LogCapture capture;
    WpiParser parser((kCases + "/" + name + ".wpi").c_str());
    WpiDocument& document = *parser.document().get();
    return describe(document.loaded.get(), document, capture);
}

}  // namespace

TEST(WpiPackets, LengthByteDecoding)
{
    // The top two bits pick the factor: 0x41 is 6 * 1 = 6, 0x81 is 36 * 1 = 36, and 0xFF is 216 *
    // 63 = 13608, the largest possible.
    struct Case {
        unsigned char byte;
        int length;
    } cases[] = {{0x06, 6}, {0x41, 6},     {0x09, 9},  {0x03, 3}, {0x00, 0},
                 {0x40, 0}, {0xFF, 13608}, {0x81, 36}, {0x3F, 63}};
    for (const Case& c : cases)
        EXPECT_EQ(decodePacketLength(c.byte), c.length) << int(c.byte);
}

TEST(WpiPackets, DecodedValues)
{
    // The arrays start at the length byte, since the tag is taken before readFromStream. 0x1234 is
    // 4660, and algorithm 1 divides it by 4: 1165.
    const uint8_t pressure1[] = {0x06, 1, 0, 0x12, 0x34};
    PressureData pressure;
    ByteReader a(pressure1, sizeof pressure1);
    ASSERT_TRUE(pressure.readFromStream(a));
    EXPECT_EQ(pressure.value, 1165);
    const uint8_t pressure6[] = {0x06, 6, 0, 0xFF, 0xFE};
    ByteReader b(pressure6, sizeof pressure6);
    ASSERT_TRUE(pressure.readFromStream(b));
    EXPECT_EQ(pressure.value, -2);

    // 0xFFFB is -5 as a signed value, so x is (-5 + 5) / 10 = 0.
    const uint8_t coordinate[] = {0x06, 0xFF, 0xFB, 0x00, 0x0A};
    CoordinatePoint point;
    ByteReader c(coordinate, sizeof coordinate);
    ASSERT_TRUE(point.readFromStream(c));
    EXPECT_EQ(point.x, 0.0);
    EXPECT_EQ(point.y, (10 + 2.5) / 5.0);

    const uint8_t time[] = {0x06, 17, 0x01, 0x02, 0x03};
    TimestampData stamp;
    ByteReader d(time, sizeof time);
    ASSERT_TRUE(stamp.readFromStream(d));
    EXPECT_EQ(stamp.value, 0x010203u);
}

// Every fixture and random stream of the generator, point by point and
// message by message.
TEST(WpiParser, MatchesTheGeneratorsModel)
{
    std::vector<std::string> names = caseNames();
    // Without this floor, an empty or unreadable case directory would let the loop pass with
    // nothing compared.
    ASSERT_GE(names.size(), 60u);
    for (const std::string& name : names)
        EXPECT_EQ(parseDescribed(name), readFile(kCases + "/" + name + ".expected")) << name;
}

TEST(WpiParser, SpotValues)
{
    {
        WpiParser parser((kCases + "/pressure_type_6.wpi").c_str());
        const Point& p = parser.document()->elements[0].elements[0].elements[0];
        // -2 from the signed algorithm is no pressure, not 4294967294.
        EXPECT_EQ(p.pressure.get(), 0u);
    }
    {
        WpiParser parser((kCases + "/pressure_after_first_and_second.wpi").c_str());
        const Stroke& s = parser.document()->elements[0].elements[0];
        ASSERT_EQ(s.size(), 3u);
        // The first reading reaches back into the stroke's only point and holds for the second;
        // the next one, 200, shows only from the third point on.
        EXPECT_EQ(s.elements[0].pressure.get(), 1165u);
        EXPECT_EQ(s.elements[1].pressure.get(), 1165u);
        EXPECT_EQ(s.elements[2].pressure.get(), 200u);
        EXPECT_EQ(s.elements[0].x.get(), 10.5);
        EXPECT_EQ(s.elements[0].y.get(), 40.5);
    }
    {
        LogCapture capture;
        WpiParser parser((kCases + "/only_descriptor.wpi").c_str());
        EXPECT_TRUE(parser.document()->loaded.get());
        EXPECT_EQ(parser.document()->size(), 0u);
        EXPECT_EQ(parser.document()->fileDescriptor.bytes[1], 2);
        EXPECT_TRUE(capture.lines().empty());
    }
}

TEST(WpiParser, MessagesCarryClassMethodAndLevel)
{
    LogCapture capture;
    WpiParser parser((kCases + "/wrong_first_byte.wpi").c_str());
    EXPECT_TRUE(
        capture.contains("SEVERE bad packet tag: 1 expected for file descriptor", "FileDescriptor::readFromStream"));
    EXPECT_TRUE(capture.contains("SEVERE invalid file descriptor", "WpiParser::parse"));
    WpiParser bad((kCases + "/pressure_bad_type.wpi").c_str());
    EXPECT_TRUE(capture.contains("WARNING invalid pressure algorithm type", "PressureData::readFromStream"));
    WpiParser missing("/nonexistent/pen.wpi");
    EXPECT_TRUE(capture.contains("SEVERE file not found/nonexistent/pen.wpi", "WpiParser::parse"));
    EXPECT_FALSE(missing.document()->loaded.get());
}

TEST(WpiParser, EveryCutOfAValidFileKeepsWhatCameBefore)
{
    std::string bytes = readFile(kCases + "/random_03.wpi");
    ASSERT_GT(bytes.size(), 200u);
    size_t previousPoints = 0;
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        // Each cut needs a fresh parser, since parseBytes adds to the parser's document; the wide
        // constructor reads no file.
        WpiParser parser(u"");
        setLogThreshold(-1);
        bool ok = parser.parseBytes(reinterpret_cast<const uint8_t*>(bytes.data()), cut);
        // The descriptor is whole once its format byte is there.
        EXPECT_EQ(ok, cut >= 4) << cut;
        size_t points = 0;
        for (const Layer& layer : parser.document()->elements)
            for (const Stroke& stroke : layer.elements)
                points += stroke.size();
        // One more byte may complete a packet but must not lose a point already read.
        EXPECT_GE(points, previousPoints) << cut;
        previousPoints = points;
    }
}

TEST(WpiParser, WidePathParsesOnRequest)
{
    ScratchDir dir;
    const std::string path = dir / "f\xC3\xA9.wpi";
    writeFile(path, readFile(kCases + "/first_coordinate.wpi"));
    // Widening the directory byte by byte is right only while its path is ASCII. U+00E9 has to
    // come out as the UTF-8 bytes C3 A9 used above.
    std::u16string wide = std::u16string(dir.path().begin(), dir.path().end()) + u"/f\u00E9.wpi";
    WpiParser parser(wide.c_str());
    EXPECT_FALSE(parser.document()->loaded.get());
    EXPECT_TRUE(parser.parse());
    EXPECT_EQ(parser.document()->size(), 1u);
}
