#include "services/values/value_xml.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_memory_img.h"
#include "services/values/array_value.h"
#include "services/values/dictionary_value.h"
#include "services/values/image_value.h"
#include "services/values/number_value.h"
#include "services/values/string_value.h"
#include "services/values/value_image_files.h"

#include "services/values/tests/size_image_files.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

using kyString::IString;

std::string makeFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/valuexml.XXXXXX";
    return mkdtemp(&pattern[0]) ? pattern : std::string();
}

bool writeDocument(const std::string& path, const kyValue* value, kyValueXML::ImageFileNamer& namer)
{
    kyXML::XMLWriter writer;
    const bool written = writer.open(IString(path.c_str(), kyString::UTF8Encoding)) && writer.writeDeclaration() &&
                         kyValueXML::write(writer, namer, value);
    return writer.endAllElements() && writer.close() && written;
}

// The root read from a document, retained by the caller (null when the
// parse failed); the reader's message goes to error.
kyValue* readDocument(const IString& document, const IString& folder, std::string* error, bool isPath = false)
{
    kyValueXML::ImageFileNamer namer(folder);
    kyValueXML::ContentHandler handler(&namer);
    std::unique_ptr<kyXML::SAXXMLReader> reader(kyXML::createReader());
    reader->contentHandler = &handler;
    const bool parsed = isPath ? reader->parse(document) : reader->parseString(document);
    if (error)
        *error = handler.errorText.asUTF8();
    kyValue* root = parsed ? handler.rootValue() : nullptr;
    if (root)
        root->retain();
    return root;
}

std::string run(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        pclose(pipe);
    }
    return output;
}

TEST(ValueXML, DictionaryRoundTripsAndOutsideReadersAgree)
{
    const std::string folder = makeFolder();
    const std::string path = folder + "/values.xml";
    auto* dictionary = new kyDictionary;
    dictionary->setValue(u"x", new kyNumberValue(1));
    dictionary->setValue(u"y", new kyNumberValue(2.5));
    dictionary->setValue(u"s", new kyStringValue(u"  hi  "));
    auto* array = new kyArray;
    array->append(new kyNumberValue(true));
    array->append(nullptr);
    array->append(new kyNumberValue(-7));
    auto* inner = new kyDictionary;
    inner->setValue(u"a&<b>", new kyStringValue(u"x & y"));
    array->append(inner);
    dictionary->setValue(u"list", array);
    kyValueXML::ImageFileNamer namer(IString(folder.c_str(), kyString::UTF8Encoding));
    ASSERT_TRUE(writeDocument(path, dictionary, namer));
    dictionary->release();

    EXPECT_EQ("", run("xmllint --noout '" + path + "' 2>&1"));
    const std::string tree =
        run("/usr/bin/python3 -c \"import sys, xml.etree.ElementTree as E\n"
            "def show(e): return e.tag + ('=' + e.text if e.text and e.text.strip() else '') + "
            "('(' + ' '.join(show(c) for c in e) + ')' if len(e) else '')\n"
            "print(show(E.parse(sys.argv[1]).getroot()))\" '" +
            path + "'");
    EXPECT_EQ(
        "dict(key=list array(true null integer=-7 dict(key=a&<b> string=x & y)) key=s string=  hi   key=x "
        "integer=1 key=y real=2.5)\n",
        tree);

    std::string error;
    kyValue* root = readDocument(IString(path.c_str(), kyString::UTF8Encoding), u"", &error, true);
    ASSERT_NE(nullptr, root) << error;
    auto* read = dynamic_cast<kyDictionary*>(root);
    ASSERT_NE(nullptr, read);
    EXPECT_STREQ("hi", read->stringFor(u"s").asUTF8());
    ASSERT_NE(nullptr, read->numberFor(u"x"));
    EXPECT_EQ(kyNumberValue::Unsigned, read->numberFor(u"x")->type);
    EXPECT_EQ(1u, read->numberFor(u"x")->asUInt());
    EXPECT_EQ(kyNumberValue::Double, read->numberFor(u"y")->type);
    EXPECT_EQ(2.5, read->numberFor(u"y")->asDouble());
    kyArray* list = read->arrayFor(u"list");
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(4, list->size());
    EXPECT_EQ(1, list->holders);
    EXPECT_TRUE(list->numberAt(0)->asBool());
    EXPECT_EQ(nullptr, list->itemAt(1));
    EXPECT_EQ(kyNumberValue::Signed, list->numberAt(2)->type);
    EXPECT_EQ(-7, list->numberAt(2)->asInt());
    ASSERT_NE(nullptr, list->dictionaryAt(3));
    EXPECT_EQ(1, list->dictionaryAt(3)->holders);
    EXPECT_STREQ("x & y", list->dictionaryAt(3)->stringFor(u"a&<b>").asUTF8());
    root->release();
}

TEST(ValueXML, IntegerTexts)
{
    struct Case {
        const char16_t* text;
        int type;
        double value;
    } cases[] = {
        {u"-0", kyNumberValue::Signed, 0},      {u"0x1F", kyNumberValue::Unsigned, 31},
        {u"abc", kyNumberValue::Unsigned, 0},   {u"4294967295", kyNumberValue::Unsigned, 4294967295.0},
        {u" -12 ", kyNumberValue::Signed, -12},
    };
    for (const Case& c : cases) {
        kyValue* root = readDocument(IString(u"<integer>") + c.text + u"</integer>", u"", nullptr);
        auto* number = dynamic_cast<kyNumberValue*>(root);
        ASSERT_NE(nullptr, number);
        EXPECT_EQ(c.type, number->type) << IString(c.text).asUTF8();
        EXPECT_EQ(c.value, number->asDouble()) << IString(c.text).asUTF8();
        root->release();
    }
}

TEST(ValueXML, ReaderMessages)
{
    struct Case {
        const char16_t* document;
        const char* message;
    } cases[] = {
        {u"<dict><string>a</string></dict>", "next element must be a key"},
        {u"<dict><key><b/></key></dict>", "can't have nested element in key element"},
        {u"<string><b/></string>", "can't have nested element within simple value"},
        {u"<w><string/><string/></w>", "unrecognized tag"},
        {u"<key>k</key>", "unrecognized tag"},
        {u"<dict><key>k</key><string><real/></string></dict>", "can't have nested simple values"},
        {u"<array><true><array/></true></array>", "can't declare array here"},
        {u"<array><true><dict/></true></array>", "can't have nested simple values"},
        {u"<dict><key>k</key><image/></dict>", "missing path attribute"},
        {u"<array><image path=''/></array>", "missing path attribute"},
        {u"<image path='00000009.tif'/>", "can't open image file"},
        {u"<dict><key>k</key></dict>", "unexpected end of dictionary"},
        {u"<array><array><integer>1</integer><bogus/></array></array>", "unrecognized tag"},
        {u"<array><dict><key>a</key><dict><string/></dict></dict></array>", "next element must be a key"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(nullptr, readDocument(c.document, u"", &error)) << IString(c.document).asUTF8();
        EXPECT_EQ(c.message, error) << IString(c.document).asUTF8();
    }
}

TEST(ValueXML, OneRootValueOnly)
{
    const IString folder = u"";
    kyValueXML::ImageFileNamer namer(folder);
    kyValueXML::ContentHandler handler(&namer);
    kyXML::SAXContentHandler& events = handler;
    struct NoAttributes : kyXML::SAXAttributes {
        int getIndex(const IString&, const IString&) const override { return -1; }
        int getIndex(const IString&) const override { return -1; }
        int getLength() const override { return 0; }
        IString getLocalName(int) const override { return IString(); }
        IString getQName(int) const override { return IString(); }
        IString getType(int) const override { return IString(); }
        IString getType(const IString&, const IString&) const override { return IString(); }
        IString getType(const IString&) const override { return IString(); }
        IString getURI(int) const override { return IString(); }
        IString getValue(int) const override { return IString(); }
        IString getValue(const IString&, const IString&) const override { return IString(); }
        IString getValue(const IString&) const override { return IString(); }
    } none;
    ASSERT_TRUE(events.startElement(u"", u"TRUE", u"TRUE", none));
    ASSERT_TRUE(events.endElement(u"", u"TRUE", u"TRUE"));
    EXPECT_FALSE(events.startElement(u"", u"true", u"true", none));
    EXPECT_STREQ("can only handle a single root value", handler.errorText.asUTF8());
    auto* number = dynamic_cast<kyNumberValue*>(handler.rootValue());
    ASSERT_NE(nullptr, number);
    EXPECT_TRUE(number->asBool());
}

TEST(ValueXML, ImagesAreNumberedFilesBesideTheDocument)
{
    kyValueXML::ImageFileAccess access;
    access.writeTIFF = writeSizeFile;
    access.read = readSizeFile;
    kyValueXML::setImageFileAccess(access);

    const std::string folder = makeFolder();
    const IString folderText(folder.c_str(), kyString::UTF8Encoding);
    auto* array = new kyArray;
    for (int width : {3, 5}) {
        ilImage* image = new ilMemoryImg(ilSize(width, 2, 1, 1), ilUInt8, ilInterleaved);
        image->ref();
        array->append(new kyImageValue(image));
        image->unref();
    }
    kyValueXML::ImageFileNamer namer(folderText);
    ASSERT_TRUE(writeDocument(folder + "/doc.xml", array, namer));
    array->release();
    EXPECT_EQ("3 2", run("cat '" + folder + "/00000001.tif'"));
    EXPECT_EQ("5 2", run("cat '" + folder + "/00000002.tif'"));

    std::string error;
    kyValue* root = readDocument(folderText + u"/doc.xml", folderText, &error, true);
    auto* read = dynamic_cast<kyArray*>(root);
    ASSERT_NE(nullptr, read) << error;
    auto* second = dynamic_cast<kyImageValue*>(read->itemAt(1));
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(1, second->image->getRefCount());
    EXPECT_NE(std::string::npos, std::string(second->description().asUTF8()).find("{width=5 height=2}"));
    root->release();

    kyValueXML::setImageFileAccess(kyValueXML::ImageFileAccess());
}

TEST(ValueXML, WriteFailures)
{
    struct Unknown : kyValue {
        IString description() const override { return u"?"; }
    };
    const std::string folder = makeFolder();
    kyValueXML::ImageFileNamer namer(IString(folder.c_str(), kyString::UTF8Encoding));

    kyNumberValue odd(1);
    odd.type = 9;
    auto* dictionary = new kyDictionary;
    dictionary->setValue(u"a", new kyNumberValue(1));
    dictionary->setValue(u"b", &odd);
    odd.retain();
    EXPECT_FALSE(writeDocument(folder + "/odd.xml", dictionary, namer));
    dictionary->release();

    Unknown unknown;
    EXPECT_FALSE(writeDocument(folder + "/unknown.xml", &unknown, namer));

    // Without an installed image writer the element is written, the result false.
    kyImageValue image(nullptr);
    EXPECT_FALSE(writeDocument(folder + "/image.xml", &image, namer));
    EXPECT_NE(std::string::npos, run("cat '" + folder + "/image.xml'").find("<image path=\"00000001.tif\"/>"));
}

TEST(ImageFileNamer, CountsFromOnePerDocument)
{
    kyValueXML::ImageFileNamer namer(u"/data/rec");
    IString full;
    EXPECT_STREQ("00000001.tif", namer.imageFileName(u"tif", &full).asUTF8());
    EXPECT_STREQ("/data/rec/00000001.tif", full.asUTF8());
    EXPECT_STREQ("00000002.png", namer.imageFileName(u"png", nullptr).asUTF8());
    EXPECT_STREQ("/data/rec/x.tif", namer.resolve(u"x.tif").asUTF8());
}

}  // namespace
