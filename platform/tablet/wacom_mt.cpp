#include "platform/tablet/wacom_mt.h"

#include "platform/tablet/library_exports.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wacommt {

namespace {

struct FingerReader {
    WMT_FINGER_CALLBACK callback = nullptr;
    void* userData = nullptr;
};

struct Library {
    std::mutex lock;
    bool present = false;
    std::string missing;
    int loads = 0;
    int initializeResult = 0;
    int fingerRegistrationResult = 0;
    bool initialized = false;
    WMT_ATTACH_CALLBACK attach = nullptr;
    void* attachData = nullptr;
    WMT_DETACH_CALLBACK detach = nullptr;
    void* detachData = nullptr;
    std::map<int, FingerReader> readers;
    std::vector<std::thread> running;
};

Library& library()
{
    static Library* state = new Library;
    return *state;
}

w32::HMODULE theModule() { return reinterpret_cast<w32::HMODULE>(&library()); }

int initialize(int)
{
    std::lock_guard<std::mutex> lock(library().lock);
    library().initialized = library().initializeResult == 0;
    return library().initializeResult;
}

void quit()
{
    std::lock_guard<std::mutex> lock(library().lock);
    library().initialized = false;
}

int registerAttach(WMT_ATTACH_CALLBACK callback, void* userData)
{
    std::lock_guard<std::mutex> lock(library().lock);
    library().attach = callback;
    library().attachData = userData;
    return 0;
}

int registerDetach(WMT_DETACH_CALLBACK callback, void* userData)
{
    std::lock_guard<std::mutex> lock(library().lock);
    library().detach = callback;
    library().detachData = userData;
    return 0;
}

int registerFingerRead(int deviceId, WacomMTHitRect*, int, WMT_FINGER_CALLBACK callback, void* userData)
{
    std::lock_guard<std::mutex> lock(library().lock);
    if (callback && library().fingerRegistrationResult != 0)
        return library().fingerRegistrationResult;
    if (callback)
        library().readers[deviceId] = FingerReader{callback, userData};
    else
        library().readers.erase(deviceId);
    return 0;
}

int unused() { return 0; }

const tablet::LibraryExport kExports[] = {
    {"WacomMTInitialize", reinterpret_cast<void*>(initialize)},
    {"WacomMTQuit", reinterpret_cast<void*>(quit)},
    {"WacomMTGetAttachedDeviceIDs", reinterpret_cast<void*>(unused)},
    {"WacomMTGetDeviceCapabilities", reinterpret_cast<void*>(unused)},
    {"WacomMTRegisterAttachCallback", reinterpret_cast<void*>(registerAttach)},
    {"WacomMTRegisterDetachCallback", reinterpret_cast<void*>(registerDetach)},
    {"WacomMTRegisterFingerReadCallback", reinterpret_cast<void*>(registerFingerRead)},
    {"WacomMTRegisterBlobReadCallback", reinterpret_cast<void*>(unused)},
    {"WacomMTRegisterRawReadCallback", reinterpret_cast<void*>(unused)},
    {"WacomMTRegisterFingerReadHWND", reinterpret_cast<void*>(unused)},
    {"WacomMTRegisterBlobReadHWND", reinterpret_cast<void*>(unused)},
    {"WacomMTRegisterRawReadHWND", reinterpret_cast<void*>(unused)},
};

// The callbacks are called without the library's lock, as a library on
// its own threads would.
void runAttach(WacomMTCapability capability)
{
    WMT_ATTACH_CALLBACK callback;
    void* data;
    {
        std::lock_guard<std::mutex> lock(library().lock);
        callback = library().attach;
        data = library().attachData;
    }
    if (callback)
        callback(capability, data);
}

void runDetach(int deviceId)
{
    WMT_DETACH_CALLBACK callback;
    void* data;
    {
        std::lock_guard<std::mutex> lock(library().lock);
        callback = library().detach;
        data = library().detachData;
    }
    if (callback)
        callback(deviceId, data);
}

void runFingers(int deviceId, std::vector<WacomMTFinger> fingers)
{
    FingerReader reader;
    {
        std::lock_guard<std::mutex> lock(library().lock);
        auto it = library().readers.find(deviceId);
        if (it == library().readers.end())
            return;
        reader = it->second;
    }
    WacomMTFingerCollection collection;
    collection.DeviceID = deviceId;
    collection.FingerCount = static_cast<int>(fingers.size());
    collection.Fingers = fingers.data();
    reader.callback(&collection, reader.userData);
}

template <class Run, class... Args>
void onThread(bool wait, Run run, Args... args)
{
    std::thread thread(run, args...);
    if (wait) {
        thread.join();
        return;
    }
    std::lock_guard<std::mutex> lock(library().lock);
    library().running.push_back(std::move(thread));
}

}  // namespace

w32::HMODULE loadLibrary(const char* name)
{
    std::lock_guard<std::mutex> lock(library().lock);
    if (!library().present || !name || !tablet::sameLibraryName(name, "wacommt.dll"))
        return nullptr;
    ++library().loads;
    return theModule();
}

void* procAddress(w32::HMODULE module, const char* name)
{
    if (module != theModule() || !name)
        return nullptr;
    std::lock_guard<std::mutex> lock(library().lock);
    return tablet::findExport(kExports, name, library().missing.c_str());
}

bool freeLibrary(w32::HMODULE module)
{
    std::lock_guard<std::mutex> lock(library().lock);
    if (module != theModule() || library().loads == 0)
        return false;
    --library().loads;
    return true;
}

namespace fake {

void install(bool present, const char* missing)
{
    std::lock_guard<std::mutex> lock(library().lock);
    library().present = present;
    library().missing = missing ? missing : "";
}

void setInitializeResult(int result)
{
    std::lock_guard<std::mutex> lock(library().lock);
    library().initializeResult = result;
}

void setFingerRegistrationResult(int result)
{
    std::lock_guard<std::mutex> lock(library().lock);
    library().fingerRegistrationResult = result;
}

bool initialized()
{
    std::lock_guard<std::mutex> lock(library().lock);
    return library().initialized;
}

bool attach(const WacomMTCapability& capability)
{
    {
        std::lock_guard<std::mutex> lock(library().lock);
        if (!library().attach)
            return false;
    }
    onThread(true, runAttach, capability);
    return true;
}

bool detach(int deviceId)
{
    {
        std::lock_guard<std::mutex> lock(library().lock);
        if (!library().detach)
            return false;
    }
    onThread(true, runDetach, deviceId);
    return true;
}

bool sendFingers(int deviceId, const WacomMTFinger* fingers, int count)
{
    {
        std::lock_guard<std::mutex> lock(library().lock);
        if (!library().readers.count(deviceId))
            return false;
    }
    onThread(true, runFingers, deviceId, std::vector<WacomMTFinger>(fingers, fingers + count));
    return true;
}

void attachAsync(const WacomMTCapability& capability) { onThread(false, runAttach, capability); }
void detachAsync(int deviceId) { onThread(false, runDetach, deviceId); }
void sendFingersAsync(int deviceId, const WacomMTFinger* fingers, int count)
{
    onThread(false, runFingers, deviceId, std::vector<WacomMTFinger>(fingers, fingers + count));
}

void joinAll()
{
    std::vector<std::thread> running;
    {
        std::lock_guard<std::mutex> lock(library().lock);
        running.swap(library().running);
    }
    for (std::thread& t : running)
        t.join();
}

}  // namespace fake

}  // namespace wacommt
