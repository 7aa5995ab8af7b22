// Fuzz target: a recording document (".xml") whose actions carry the
// program's recorded events. The file is loaded into the action manager,
// which rebuilds each event by its type id and hands it its dictionary;
// each event then writes its dictionary again, a fresh event of its class
// reads that, and both print their trace lines to an enabled output, so the
// sanitizers see every field and format.
#include "actions/core/action_event_types.h"
#include "cmake/fuzz_sandbox.h"
#include "foundation/log/debug_output.h"
#include "services/actions/action_manager.h"
#include "services/actions/action_registry.h"
#include "services/actions/event_factory.h"
#include "services/recording/action_recording_io.h"
#include "services/values/dictionary_value.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Every action name of the seeds: a plain action that keeps its events.
class HeldAction : public kyAction {
public:
    bool perform() override { return true; }
    kyString::CString typeName() const override { return "Held"; }
};

kyAction* makeAction(const kyDictionary*, const kyAction::EventList& events)
{
    auto* action = new HeldAction;
    action->appendEvents(events);
    return action;
}

const qm_fuzz::Sandbox& setUp()
{
    static const qm_fuzz::Sandbox box("actionevents", "input");
    static const bool ready = [] {
        registerActionEvents();
        for (const char* name : {"Scroll", "Brush", "Select", "PanZoom"})
            kyActionRegistry::instance().registerAction(name, makeAction);
        ::setenv("TMPDIR", box.sandbox().c_str(), 1);
        return true;
    }();
    (void)ready;
    return box;
}

void exercise(const kyActionEvent& event, kyDebugTools::kyDebugOutput& output)
{
    event.trace(output);
    kyDictionary* written = event.properties();
    if (!written)
        return;
    std::unique_ptr<kyActionEvent> copy(ZnEventFactory::instance().createEvent(event.typeId()));
    if (copy) {
        copy->setProperties(*written);
        copy->trace(output);
        (void)copy->time();
    }
    written->release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const qm_fuzz::Sandbox& box = setUp();
    ::mkdir(box.sandbox().c_str(), 0700);
    if (!box.writeInput(data, size))
        return 0;
    const std::string path = box.sandbox() + "/../recording.xml";
    ::unlink(path.c_str());
    if (::link(box.inputPath().c_str(), path.c_str()) != 0)
        return 0;
    kyActionRecordingIO::instance().loadRecording(kyString::IString(path.c_str(), kyString::UTF8Encoding));
    ::unlink(path.c_str());
    {
        kyDebugTools::kyDebugOutput output("fuzz", (box.sandbox() + "/trace.dbg").c_str());
        output.setEnabled(true);
        kyActionManager& manager = kyActionManager::instance();
        for (const kyAction* action : manager.recordingList())
            for (const kyActionEvent* event : action->events)
                exercise(*event, output);
        manager.clearRecording();
        manager.setRecordingLength(0);
    }
    box.checkOuterFolder();
    box.clearSandbox();
    return 0;
}
