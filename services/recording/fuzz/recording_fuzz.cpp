// Fuzz target: action recording files and the value XML inside them. The
// first byte chooses the reader: 0 the rest is a value XML document, read
// into a value tree that is then written out again; 1 a recording document
// (".xml") and 2 a recording archive (".zip"), each loaded into the action
// manager. Image values are not decoded here: the installed reader hands
// out a small image without opening the file. A zip is extracted into a
// scratch folder under TMPDIR (the sandbox), which must be gone afterwards.
#include "cmake/fuzz_sandbox.h"
#include "foundation/xml/xml_sax.h"
#include "foundation/xml/xml_writer.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_memory_img.h"
#include "services/actions/action_event.h"
#include "services/actions/action_manager.h"
#include "services/actions/action_registry.h"
#include "services/actions/event_factory.h"
#include "services/recording/action_recording_io.h"
#include "services/values/dictionary_value.h"
#include "services/values/value_image_files.h"
#include "services/values/value_xml.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using kyString::IString;

// Reads every value it is given, so that the sanitizers see the whole tree.
void touch(const kyDictionary* properties)
{
    if (properties)
        properties->description().asUTF8();
}

class FuzzEvent : public kyActionEvent {
public:
    std::uint16_t typeId() const override { return 7; }
    kyString::CString typeName() const override { return kyString::CString("Pen"); }
    kyDictionary* properties() const override { return nullptr; }
    void setProperties(const kyDictionary& properties) override { touch(&properties); }
    void trace(kyDebugTools::kyDebugOutput&) const override {}
};

class FuzzAction : public kyAction {
public:
    bool perform() override { return true; }
    kyString::CString typeName() const override { return kyString::CString("Stroke"); }
    void setProperties(const kyDictionary& properties) override { touch(&properties); }
};

kyAction* makeAction(const kyDictionary* properties, const kyAction::EventList& events)
{
    auto* action = new FuzzAction;
    if (properties)
        action->setProperties(*properties);
    if (!events.empty())
        action->appendEvents(events);
    return action;
}

ilImage* readImage(const IString&)
{
    ilImage* image = new ilMemoryImg(ilSize(2, 2, 1, 4), ilUInt8, ilInterleaved);
    image->ref();
    return image;
}

bool writeImage(ilImage*, const IString&) { return true; }

const qm_fuzz::Sandbox& setUp()
{
    static const qm_fuzz::Sandbox box("recording", "input");
    static const bool ready = [] {
        kyActionRegistry::instance().registerAction(kyString::CString("Stroke"), makeAction);
        ZnEventFactory::instance().registerEvent(7, []() -> kyActionEvent* { return new FuzzEvent; });
        kyValueXML::ImageFileAccess access;
        access.read = readImage;
        access.writeTIFF = writeImage;
        kyValueXML::setImageFileAccess(access);
        // Temporary files and extracted archives go into the sandbox.
        ::setenv("TMPDIR", box.sandbox().c_str(), 1);
        return true;
    }();
    (void)ready;
    return box;
}

IString wide(const std::string& path) { return IString(path.c_str(), kyString::UTF8Encoding); }

void valueDocument(const qm_fuzz::Sandbox& box, const std::string& path)
{
    kyValueXML::ImageFileNamer namer(wide(box.sandbox()));
    kyValue* root = nullptr;
    {
        kyValueXML::ContentHandler handler(&namer);
        std::unique_ptr<kyXML::SAXXMLReader> reader(kyXML::createReader());
        reader->contentHandler = &handler;
        if (reader->parse(wide(path)) && handler.rootValue()) {
            root = handler.rootValue();
            root->retain();
        }
    }
    if (!root)
        return;
    root->description().asUTF8();
    kyXML::XMLWriter writer;
    if (writer.open(wide(box.sandbox() + "/written.xml")) && writer.writeDeclaration())
        kyValueXML::write(writer, namer, root);
    writer.endAllElements();
    writer.close();
    root->release();
}

void recording(const std::string& path)
{
    kyActionRecordingIO::instance().loadRecording(wide(path));
    kyActionManager& manager = kyActionManager::instance();
    manager.clearRecording();
    manager.setRecordingLength(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const qm_fuzz::Sandbox& box = setUp();
    ::mkdir(box.sandbox().c_str(), 0700);
    if (!box.writeInput(data + 1, size - 1))
        return 0;
    // The reader goes by the extension: the input is linked under the name
    // the mode asks for.
    static const char* const kNames[] = {"values.xml", "recording.XML", "recording.zip"};
    const unsigned mode = data[0] % 3;
    const std::string path = box.sandbox() + "/../" + kNames[mode];
    ::unlink(path.c_str());
    if (::link(box.inputPath().c_str(), path.c_str()) != 0)
        return 0;
    if (mode == 0)
        valueDocument(box, path);
    else
        recording(path);
    ::unlink(path.c_str());
    // A load removes its scratch folder, whatever the archive held.
    if (mode != 0)
        if (DIR* dir = ::opendir(box.sandbox().c_str())) {
            while (dirent* entry = ::readdir(dir))
                if (entry->d_name[0] != '.' || (entry->d_name[1] && std::string(entry->d_name) != ".."))
                    box.escaped("left behind in the temporary folder", entry->d_name);
            ::closedir(dir);
        }
    box.checkOuterFolder();
    box.clearSandbox();
    return 0;
}
