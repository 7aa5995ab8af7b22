// The elements a record writes are plain XML that outside readers accept
// and read with the values as written.
#include "brushes/brush_preset_parameters.h"
#include "brushes/tests/preset_xml_fixture.h"
#include "foundation/files/tests/file_test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using kyString::IString;

namespace {

// Creates a uniquely named file holding the text and returns its path, or an empty string if it
// can't be created. The caller removes it.
std::string writeTemporaryFile(const std::string& text)
{
    const char* base = std::getenv("TMPDIR");
    std::string path = std::string(base && *base ? base : "/tmp") + "/presetXXXXXX";
    // mkstemp writes the final name over the six X characters, so it needs the string's own
    // writable buffer.
    int fd = ::mkstemp(&path[0]);
    if (fd < 0)
        return std::string();
    ::close(fd);
    // The unnamed stream is flushed and closed at the end of this statement, so the file is
    // complete before another program opens it.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

}  // namespace

TEST(BrushPresetXmlOutside, XmllintAndElementTreeReadTheValuesAsWritten)
{
    kyBrushPresetParameters record;
    record.stroke.spacingBias = 1.5f;
    record.stroke.useMarkerBlend = true;
    // Markup characters, both kinds of quote and non-ASCII letters make the writer escape and
    // encode; plain names would prove little.
    record.metaParameters[IString(u"Wet<&>")] = {0.25f, 0, 1, 0.01f};
    record.personalizedName = IString(u"a&b <c> \"d\" 'e' \u00e9\u6f22");
    std::string path = writeTemporaryFile(writeRecordDocument(record));
    ASSERT_FALSE(path.empty());

    // xmllint prints nothing for a well-formed file. Error output is merged in, so a complaint
    // makes the text non-empty.
    EXPECT_EQ("", commandOutput("xmllint --noout '" + path + "' 2>&1"));
    // The values are written as UTF-8 bytes, past Python's text layer, so the locale can't alter
    // them. The last two letters must arrive as C3 A9 and E6 BC A2.
    std::string values = commandOutput(
        "/usr/bin/python3 -c \"import sys, xml.etree.ElementTree as E\n"
        "r = E.parse(sys.argv[1]).getroot()\n"
        "s = r.find('strokeParameters'); m = r.find('metaParameter')\n"
        "sys.stdout.buffer.write('|'.join([s.get('spacingBias'), s.get('useMarkerBlend'), "
        "r.find('mediaType').get('value'), m.get('name'), m.get('value'), "
        "r.find('personalized').get('name')]).encode('utf-8'))\" '" +
        path + "'");
    EXPECT_EQ(values, "1.500000|true|pencil|Wet<&>|0.250000|a&b <c> \"d\" 'e' \xc3\xa9\xe6\xbc\xa2");
    std::remove(path.c_str());
}
