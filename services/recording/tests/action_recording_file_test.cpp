/*
 * Exercises saving and loading of recordings through the public save and load calls, using a small
 * event and action class whose few numbers show what survived. The fixture registers both classes,
 * swaps in image file functions and gives each test its own temporary folder. Most tests put a
 * known recording into the manager, save it or attempt a load, and then compare the manager's
 * content with the known values. Command-line tools build and inspect files independently of the
 * code under test. The manager and registries are shared singletons, so tear-down resets what
 * later tests could see.
 */
#include "services/recording/action_recording_io.h"
#include "services/recording/action_xml_data_file.h"

#include "foundation/files/file.h"
#include "foundation/files/temp_files.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_memory_img.h"
#include "services/actions/action_event.h"
#include "services/actions/action_manager.h"
#include "services/actions/action_registry.h"
#include "services/actions/event_factory.h"
#include "services/values/dictionary_value.h"
#include "services/values/image_value.h"
#include "services/values/number_value.h"
#include "services/values/value_image_files.h"

#include "services/values/tests/size_image_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using kyString::IString;

IString wide(const std::string& text) { return IString(text.c_str(), kyString::UTF8Encoding); }

// A stroke event carrying one number.
class DotEvent : public kyActionEvent {
public:
    std::uint16_t typeId() const override { return 42; }
    kyString::CString typeName() const override { return kyString::CString("Dot"); }
    // A negative x gives no dictionary, which covers events saved without "properties". Otherwise
    // the caller receives a reference that it must release, as the document writer does.
    kyDictionary* properties() const override
    {
        if (x < 0)
            return nullptr;
        auto* d = new kyDictionary;
        d->setValue(u"x", new kyNumberValue(x));
        d->retain();
        return d;
    }
    // Leaves x alone when the entry is missing or not a number, so a restored event that had no
    // parameters still shows -1.
    void setProperties(const kyDictionary& d) override
    {
        if (auto* n = dynamic_cast<kyNumberValue*>(d.valueFor(u"x")))
            x = n->asInt();
    }
    void trace(kyDebugTools::kyDebugOutput&) const override {}
    int x = -1;
};

// An action with a number and, optionally, an image parameter.
class StampAction : public kyAction {
public:
    bool perform() override { return true; }
    kyString::CString typeName() const override { return kyString::CString("Stamp"); }
    kyDictionary* properties() const override
    {
        auto* d = new kyDictionary;
        d->setValue(u"size", new kyNumberValue(size));
        // The width is the one thing about the image that the tests compare; 0 means the parameter
        // is left out.
        if (imageWidth > 0) {
            ilImage* image = new ilMemoryImg(ilSize(imageWidth, 2, 1, 1), ilUInt8, ilInterleaved);
            image->ref();
            d->setValue(u"image", new kyImageValue(image));
            // Gives back the reference taken by ref() above, once the image has been put into its
            // value.
            image->unref();
        }
        d->retain();
        return d;
    }
    void setProperties(const kyDictionary& d) override
    {
        if (auto* n = dynamic_cast<kyNumberValue*>(d.valueFor(u"size")))
            size = n->asInt();
        // -1 records an image value that arrived without an image, which differs from 0, where
        // there was no image value at all.
        if (auto* i = dynamic_cast<kyImageValue*>(d.valueFor(u"image")))
            imageWidth = i->image ? i->image->getXsize() : -1;
    }
    int size = 0;
    int imageWidth = 0;
};

// The factory registered under "Stamp", called by the reader with what it collected. Events
// appended here belong to the action from then on.
kyAction* makeStamp(const kyDictionary* properties, const kyAction::EventList& events)
{
    auto* action = new StampAction;
    if (properties)
        action->setProperties(*properties);
    if (!events.empty())
        action->appendEvents(events);
    return action;
}

// Returns what the command printed on standard output, not its exit status. Commands that are
// silent on success therefore end in "&& echo", and error text needs "2>&1" to be seen.
std::string run(const std::string& command)
{
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        ::pclose(pipe);
    }
    return output;
}

class RecordingFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = std::string(kyOS::tempDirectory().path().asUTF8()) + "/recfiles.XXXXXX";
        // mkdtemp replaces the X characters in place, so the folder name is valid only after this
        // call.
        ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
        folder = pattern;
        // The names and ids must match what the test classes report, since the document stores
        // those and the reader looks them up again.
        kyActionRegistry::instance().registerAction(kyString::CString("Stamp"), makeStamp);
        ZnEventFactory::instance().registerEvent(42, []() -> kyActionEvent* { return new DotEvent; });
        kyValueXML::ImageFileAccess access;
        access.writeTIFF = writeSizeFile;
        access.read = readSizeFile;
        kyValueXML::setImageFileAccess(access);
    }
    void TearDown() override
    {
        // Removes the replaced image functions so that they do not stay installed after the test.
        kyValueXML::setImageFileAccess(kyValueXML::ImageFileAccess());
        manager.clearRecording();
        manager.setRecordingLength(0);
        kyOS::File(wide(folder)).remove(0);
    }

    // A recording of two stamps, the second with two events (one without
    // parameters) and, when asked, an image.
    void makeRecording(int imageWidth)
    {
        // The manager takes the two actions. The times and the length are exact binary fractions,
        // so no rounding comes in from the test data itself.
        manager.beginLoadedRecording();
        auto* first = new StampAction;
        first->time = 0.5f;
        first->size = 7;
        auto* second = new StampAction;
        second->time = 1.25f;
        second->imageWidth = imageWidth;
        auto* dot = new DotEvent;
        dot->x = 3;
        dot->setTime(0.125);
        second->events.push_back(dot);
        second->events.push_back(new DotEvent);
        manager.appendRecording({first, second});
        manager.setRecordingLength(2.5f);
        manager.endLoadedRecording();
    }

    void checkLoaded(int imageWidth)
    {
        const auto& list = manager.recordingList();
        // An ASSERT leaves only this helper, but that is enough to keep the indexing below within
        // the list.
        ASSERT_EQ(list.size(), 2u);
        EXPECT_FLOAT_EQ(manager.recordingLength(), 2.5f);
        EXPECT_FLOAT_EQ(list[0]->time, 0.5f);
        // The static cast holds because the fixture's factory makes a StampAction for each
        // "Stamp".
        EXPECT_EQ(static_cast<StampAction*>(list[0])->size, 7);
        EXPECT_FLOAT_EQ(list[1]->time, 1.25f);
        EXPECT_EQ(static_cast<StampAction*>(list[1])->imageWidth, imageWidth);
        ASSERT_EQ(list[1]->events.size(), 2u);
        EXPECT_EQ(static_cast<DotEvent*>(list[1]->events[0])->x, 3);
        // The second event was saved without parameters, so its x must still be the initial -1.
        EXPECT_EQ(static_cast<DotEvent*>(list[1]->events[1])->x, -1);
    }

    std::string folder;
    kyActionManager& manager = kyActionManager::instance();
    kyActionRecordingIO& io = kyActionRecordingIO::instance();
};

TEST_F(RecordingFiles, XmlRoundTripReplacesTheRecording)
{
    makeRecording(0);
    // The upper-case extension also checks that the format is chosen without regard to case.
    const IString path = wide(folder + "/rec.XML");
    ASSERT_TRUE(io.saveRecording(path));
    // xmllint prints nothing for a well-formed document, so any output is a failure and appears in
    // the test's message.
    EXPECT_EQ(run("xmllint --noout '" + folder + "/rec.XML' 2>&1"), "");
    // Emptied before loading, so that the check cannot pass on the recording left from before the
    // save.
    manager.clearRecording();
    manager.setRecordingLength(0);
    ASSERT_TRUE(io.loadRecording(path));
    checkLoaded(0);
}

TEST_F(RecordingFiles, ZipHoldsTheDocumentAndNumberedImages)
{
    makeRecording(5);
    const IString path = wide(folder + "/rec.Zip");
    ASSERT_TRUE(io.saveRecording(path));
    // Sorted, so the test does not depend on the order of entries in the archive. One image
    // parameter must give exactly one numbered file.
    EXPECT_EQ(run("python3 -c \"import zipfile,sys; print(sorted(zipfile.ZipFile(sys.argv[1]).namelist()))\" '" +
                  folder + "/rec.Zip'"),
              "['00000001.tif', 'recording.xml']\n");
    manager.clearRecording();
    ASSERT_TRUE(io.loadRecording(path));
    checkLoaded(5);
}

// A zip save replaces the old file only when complete: a second name of the
// old file still shows the old archive, and nothing else is left beside it.
TEST_F(RecordingFiles, AZipSaveReplacesTheOldFileInsteadOfWritingIntoIt)
{
    makeRecording(0);
    const std::string target = folder + "/rec.zip", second = folder + "/second name";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // link is made.
    std::ofstream(target) << "old archive";
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    // A hard link shares the file itself. Writing into the target would change what the second
    // name shows, while replacing it leaves the old bytes there.
    ASSERT_EQ(::link(target.c_str(), second.c_str()), 0);
    ASSERT_TRUE(io.saveRecording(wide(target)));
    std::ifstream old(second);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), std::istreambuf_iterator<char>()), "old archive");
    struct stat info;
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The new file must take over the permissions of the one it replaces.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // One link means the target is now a separate file, no longer shared with the second name.
    EXPECT_EQ(info.st_nlink, 1u);
    // The -A option lists hidden names too, so a leftover temporary file with a leading dot would
    // be noticed.
    EXPECT_EQ(run("ls -A '" + folder + "'"), "rec.zip\nsecond name\n");
    manager.clearRecording();
    ASSERT_TRUE(io.loadRecording(wide(target)));
    checkLoaded(0);
}

// An archive that would expand beyond the extraction limits is refused with
// the limit's message, and the recording stays as it was.
TEST_F(RecordingFiles, AZipThatExpandsTooFarIsRefusedWithAMessage)
{
    makeRecording(0);
    const std::string bomb = folder + "/bomb.zip";
    // Packs 8,388,608 zero bytes. To pass 1000 times, they must shrink below about 8,389 bytes,
    // which deflate manages because it reaches roughly 1030 to 1 on such data.
    ASSERT_EQ(
        run("/usr/bin/python3 -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED, "
            "compresslevel=9); z.writestr('recording.xml', bytes(8 << 20)); z.close()\" '" +
            bomb + "' && echo made"),
        "made\n");
    EXPECT_FALSE(io.loadRecording(wide(bomb)));
    const std::string message = io.lastError().isEmpty() ? "" : io.lastError().asUTF8();
    EXPECT_NE(message.find("would expand to more than 1000 times"), std::string::npos) << message;
    checkLoaded(0);
}

// An archive of more items than a recording makes is refused before any of
// them becomes a file (100,000 empty entries took 21 s and made as many).
TEST_F(RecordingFiles, AZipOfTooManyItemsIsRefusedBeforeExtracting)
{
    makeRecording(0);
    const std::string many = folder + "/many.zip";
    // Makes 10,001 image entries plus the document, 10,002 items against a limit of 10,000. The
    // entries are empty, so the expanded size cannot be what causes the refusal.
    ASSERT_EQ(run("/usr/bin/python3 -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1], 'w'); "
                  "[z.writestr('%08d.tif' % i, b'') for i in range(10001)]; z.writestr('recording.xml', b''); "
                  "z.close()\" '" +
                  many + "' && echo made"),
              "made\n");
    EXPECT_FALSE(io.loadRecording(wide(many)));
    const std::string message = io.lastError().isEmpty() ? "" : io.lastError().asUTF8();
    EXPECT_NE(message.find("more than 10000 items"), std::string::npos) << message;
    checkLoaded(0);
}

TEST_F(RecordingFiles, AZipEntryOfAKindThatCannotBeReadIsNamed)
{
    makeRecording(5);
    ASSERT_TRUE(io.saveRecording(wide(folder + "/rec.zip")));
    // Repacks a good archive with the same contents, so the compression method is what the reader
    // must object to. Unpacking into a subfolder keeps the files away from the archives.
    ASSERT_EQ(run("cd '" + folder +
                  "' && mkdir x && cd x && unzip -q ../rec.zip && zip -q -Z bzip2 ../bz.zip recording.xml 00000001.tif "
                  "&& echo ok"),
              "ok\n");
    EXPECT_FALSE(io.loadRecording(wide(folder + "/bz.zip")));
    EXPECT_EQ(std::string(io.lastError().asUTF8()), "not supported: bzip2 entry 'recording.xml'");
    checkLoaded(5);
}

TEST_F(RecordingFiles, OtherExtensionsAreRefusedAndNothingIsWritten)
{
    makeRecording(0);
    EXPECT_FALSE(io.saveRecording(wide(folder + "/rec.rec")));
    EXPECT_FALSE(io.loadRecording(wide(folder + "/rec.rec")));
    struct stat info;
    // stat must fail, which shows that the refused save did not even create an empty file.
    EXPECT_NE(::stat((folder + "/rec.rec").c_str(), &info), 0);
}

TEST_F(RecordingFiles, ReaderMessagesAndAFailedLoadKeepsTheOldRecording)
{
    makeRecording(0);
    // The duration of 1 differs from the 2.5 of the recording in place, so a failed load that let
    // its length through would be caught by the final check.
    const std::string head = "<?xml version=\"1.0\"?><recording version=\"1.2\"><duration>1</duration><actions>";
    const std::string tail = "</actions></recording>";
    struct Case {
        std::string body;
        const char* message;
    };
    // Each body breaks one rule of the reader. "duration" inside an action is refused because it
    // is a known element in the wrong place; an unknown name there would be skipped. Inside "type"
    // even the unknown "b" is an error.
    const Case cases[] = {
        {"<action><start>1</start></action>", "missing or empty type element"},
        {"<action><type>Stamp</type><events><event/></events></action>", "missing or invalid typeid element"},
        {"<action><type>Stamp</type><events><event><type>Dot</type><typeid>9</typeid></event></events></action>",
         "invalid event typeid: 9"},
        {"<action><type>Brush</type></action>", "invalid action type: Brush"},
        {"<other/>", "expected action element"},
        {"<action><type>Stamp</type><properties><dict/><dict/></properties></action>",
         "multiple dict elements not permitted"},
        {"<action><type>Stamp<b/></type></action>", "unexpected element: b"},
        {"<action><events><start/></events></action>", "expected event element"},
        {"<action><duration/></action>", "unexpected element: duration"},
    };
    const std::string path = folder + "/bad.xml";
    for (const Case& c : cases) {
        // Opening the stream truncates the file, so each case replaces the previous one, and it is
        // closed before the load begins.
        std::ofstream(path) << head << c.body << tail;
        EXPECT_FALSE(io.loadRecording(wide(path))) << c.body;
        EXPECT_EQ(std::string(io.lastError().isEmpty() ? "" : io.lastError().asUTF8()), c.message) << c.body;
    }
    std::ofstream(path) << "<play/>";
    EXPECT_FALSE(io.loadRecording(wide(path)));
    EXPECT_EQ(std::string(io.lastError().asUTF8()), "expected recording element");
    // One check after all the failures is enough, since damage done by any of them would still
    // show here.
    checkLoaded(0);
}

TEST_F(RecordingFiles, TolerantReading)
{
    // The spaces around "Stamp" are trimmed, and the comma in "3,5" is read as a decimal point.
    // The "type" inside "note" must not replace the action's own type, or the load would fail on
    // the unregistered name "x".
    const std::string path = folder + "/ok.xml";
    // No start: time 0. Unknown elements inside an action are skipped whole.
    std::ofstream(path) << "<recording><duration>3,5</duration><actions><action><type> Stamp </type>"
                           "<note><type>x</type><deep/></note></action></actions></recording>";
    ASSERT_TRUE(io.loadRecording(wide(path)));
    ASSERT_EQ(manager.recordingList().size(), 1u);
    EXPECT_FLOAT_EQ(manager.recordingList()[0]->time, 0.0f);
    EXPECT_FLOAT_EQ(manager.recordingLength(), 3.5f);
}

}  // namespace
