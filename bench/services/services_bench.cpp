// The preferences file and the action recording file written and read by
// our writer and SAX reader, beside libxml2's tree API (parse the same text,
// save the tree) on the same documents.
// Both sides save durably, as a crash must never leave a half-written file:
// ours writes a temporary file beside the target, keeps the old file's
// permissions, fsyncs the temporary and renames it over the target; the
// peer has libxml2 save its tree into a temporary file made by mkstemp in
// the same folder, gives it the target's permissions, fsyncs it and renames
// it over the target, with plain POSIX calls.
// Both on one thread. Clock: wall time.
#include "foundation/files/temp_files.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_memory_img.h"
#include "ratio_reporter.h"
#include "scratch_folder.h"
#include "services/actions/action_event.h"
#include "services/actions/action_manager.h"
#include "services/actions/action_registry.h"
#include "services/actions/event_factory.h"
#include "services/preferences/user_preference.h"
#include "services/preferences/user_preference_io.h"
#include "services/recording/action_recording_io.h"
#include "services/values/dictionary_value.h"
#include "services/values/image_value.h"
#include "services/values/number_value.h"
#include "services/values/value_image_files.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using kyString::IString;

std::string scratchFolder()
{
    static const BenchScratchFolder folder("svcbench");
    return folder.path();
}

IString wide(const std::string& text) { return IString(text.c_str(), kyString::UTF8Encoding); }

std::string slurp(const std::string& path)
{
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

void fillPreferences(kyPersistentDataMap& map)
{
    for (int i = 0; i < 150; ++i) {
        const IString name = wide("Preference " + std::to_string(i));
        switch (i % 5) {
        case 0:
            *kyUserPreferenceInt::registerOrGetIn(name, i, map) = -i;
            break;
        case 1:
            *kyUserPreferenceBool::registerOrGetIn(name, false, map) = true;
            break;
        case 2:
            kyUserPreferenceRect::registerOrGetIn(name, w32::RECT{i, i + 1, i + 200, i + 300}, map);
            break;
        case 3:
            kyUserPreferenceColor::registerOrGetIn(name, kyColorRGBA(0.25f, 0.5f, 0.75f, 1), map);
            break;
        default:
            kyUserPreferenceString::registerOrGetIn(name, wide("C:/Users/Painter/Pictures/" + std::to_string(i)), map);
            break;
        }
    }
}

// The tree saved through a temporary file that takes the target's place
// only once it is complete and on the disk.
bool saveDurably(xmlDocPtr doc, const std::string& target)
{
    std::string temporary = target.substr(0, target.rfind('/') + 1) + ".bench-XXXXXX";
    const int fd = ::mkstemp(&temporary[0]);
    if (fd < 0)
        return false;
    struct stat old;
    const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    bool ok = ::fchmod(fd, mode) == 0;
    xmlOutputBufferPtr out = xmlOutputBufferCreateFd(fd, nullptr);
    ok = out && xmlSaveFileTo(out, doc, nullptr) >= 0 && ok;
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

// Each round reads the file from the disk into a tree and saves the tree
// over it durably, as ours writes its file and reads it back each round.
void referenceRoundTrip(benchmark::State& state, const std::string& text, const std::string& target)
{
    std::ofstream(target, std::ios::binary) << text;
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadFile(target.c_str(), nullptr, 0);
        benchmark::DoNotOptimize(doc);
        if (!doc || !saveDurably(doc, target))
            state.SkipWithError("libxml2 could not read or save the document");
        xmlFreeDoc(doc);
    }
}

void BM_Preferences_ours(benchmark::State& state)
{
    kyPersistentDataMap map;
    fillPreferences(map);
    kyUserPreferenceIO io;
    io.setDirectory(kyOS::Filename(wide(scratchFolder())));
    for (auto _ : state) {
        io.write(map);
        kyPersistentDataMap read;
        benchmark::DoNotOptimize(io.read(read));
    }
}
BENCHMARK(BM_Preferences_ours)->Name("Preferences150/ours")->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Preferences_reference(benchmark::State& state)
{
    kyPersistentDataMap map;
    fillPreferences(map);
    kyUserPreferenceIO io;
    io.setDirectory(kyOS::Filename(wide(scratchFolder())));
    io.write(map);
    referenceRoundTrip(state, slurp(scratchFolder() + "/userPreferences.xml"), scratchFolder() + "/prefs-ref.xml");
}
BENCHMARK(BM_Preferences_reference)->Name("Preferences150/reference")->Unit(benchmark::kMicrosecond)->UseRealTime();

class PointEvent : public kyActionEvent {
public:
    std::uint16_t typeId() const override { return 1; }
    kyString::CString typeName() const override { return kyString::CString("Point"); }
    kyDictionary* properties() const override
    {
        auto* d = new kyDictionary;
        d->setValue(u"x", new kyNumberValue(x));
        d->setValue(u"y", new kyNumberValue(y));
        d->setValue(u"pressure", new kyNumberValue(0.5f));
        d->retain();
        return d;
    }
    void setProperties(const kyDictionary& d) override
    {
        if (auto* n = dynamic_cast<kyNumberValue*>(d.valueFor(u"x")))
            x = n->asInt();
    }
    void trace(kyDebugTools::kyDebugOutput&) const override {}
    int x = 0, y = 0;
};

class StrokeAction : public kyAction {
public:
    bool perform() override { return true; }
    kyString::CString typeName() const override { return kyString::CString("Stroke"); }
    kyDictionary* properties() const override
    {
        if (imageWidth == 0)
            return nullptr;
        ilImage* image = new ilMemoryImg(ilSize(imageWidth, 64, 1, 4), ilUInt8, ilInterleaved);
        image->ref();
        auto* d = new kyDictionary;
        d->setValue(u"texture", new kyImageValue(image));
        image->unref();
        d->retain();
        return d;
    }
    int imageWidth = 0;
};

// Image files as raw bytes of their size: the bench measures the document.
bool writeRaw(ilImage* image, const IString& path)
{
    std::ofstream out(path.asUTF8(), std::ios::binary);
    const std::string bytes(static_cast<size_t>(image->getXsize()) * image->getYsize() * 4, '\x7f');
    out << bytes;
    return bool(out);
}

ilImage* readRaw(const IString&)
{
    ilImage* image = new ilMemoryImg(ilSize(64, 64, 1, 4), ilUInt8, ilInterleaved);
    image->ref();
    return image;
}

void makeRecording()
{
    kyActionRegistry::instance().registerAction(
        kyString::CString("Stroke"), [](const kyDictionary*, const kyAction::EventList& events) -> kyAction* {
            auto* action = new StrokeAction;
            action->appendEvents(events);
            return action;
        });
    ZnEventFactory::instance().registerEvent(1, []() -> kyActionEvent* { return new PointEvent; });
    kyValueXML::ImageFileAccess access;
    access.writeTIFF = writeRaw;
    access.read = readRaw;
    kyValueXML::setImageFileAccess(access);
    kyActionManager& manager = kyActionManager::instance();
    manager.beginLoadedRecording();
    std::vector<kyAction*> actions;
    for (int a = 0; a < 100; ++a) {
        auto* stroke = new StrokeAction;
        stroke->time = a * 0.5f;
        stroke->imageWidth = a % 5 == 0 ? 64 : 0;  // 20 images
        for (int e = 0; e < 100; ++e) {
            auto* point = new PointEvent;
            point->x = e;
            point->y = a;
            point->setTime(e * 0.004);
            stroke->events.push_back(point);
        }
        actions.push_back(stroke);
    }
    manager.appendRecording(actions);
    manager.setRecordingLength(50.0f);
    manager.endLoadedRecording();
}

void BM_Recording_ours(benchmark::State& state)
{
    makeRecording();
    const IString path = wide(scratchFolder() + "/recording.xml");
    for (auto _ : state) {
        kyActionRecordingIO::instance().saveRecordingXml(path);
        benchmark::DoNotOptimize(kyActionRecordingIO::instance().loadRecordingXml(path));
    }
}
BENCHMARK(BM_Recording_ours)->Name("Recording10k/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Recording_reference(benchmark::State& state)
{
    makeRecording();
    const std::string path = scratchFolder() + "/recording.xml";
    kyActionRecordingIO::instance().saveRecordingXml(wide(path));
    referenceRoundTrip(state, slurp(path), scratchFolder() + "/recording-ref.xml");
}
BENCHMARK(BM_Recording_reference)->Name("Recording10k/reference")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

QM_BENCHMARK_MAIN()
