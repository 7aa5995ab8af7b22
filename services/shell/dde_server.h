#pragma once
// kyBaseDDEServer: owns the process's DDE instance and turns its callbacks
// into virtual calls, which arrive on the thread that initialised it while
// that thread retrieves messages. One object per process may own DDE; the
// subclass registers its service names in onInitialize.
#include "foundation/strings/istring.h"
#include "platform/os/dde.h"

class kyBaseDDEServer {
public:
    kyBaseDDEServer() = default;
    virtual ~kyBaseDDEServer();
    kyBaseDDEServer(const kyBaseDDEServer&) = delete;
    kyBaseDDEServer& operator=(const kyBaseDDEServer&) = delete;

    // Connections, executes, pokes and disconnect notices reach the server;
    // connections from itself, advises and requests are refused.
    virtual w32::DWORD initializeFlags();
    // True while the server cannot serve requests.
    virtual bool isBusy();
    virtual bool onInitialize();
    virtual void onUninitialize();
    virtual bool onConnect(w32::HSZ topic, w32::HSZ service, void* context, bool sameInstance);
    virtual void onDisconnect(w32::HCONV conversation, bool sameInstance);
    virtual w32::DWORD onExecute(w32::HCONV conversation, w32::HSZ topic, w32::HDDEDATA data);
    virtual w32::DWORD onPoke(w32::UINT format, w32::HCONV conversation, w32::HSZ topic, w32::HSZ item,
                              w32::HDDEDATA data);

    // True when this object owns (or now takes) the process's DDE instance.
    bool initialize();
    // The result of releasing the instance; 0 when there was none.
    w32::BOOL uninitialize();
    bool registerService(const kyString::IString& name);

    w32::HSZ createStringHandle(const kyString::IString& text);
    void freeStringHandle(w32::HSZ handle);
    // 0 when the handle's text equals the text (case aside).
    int compareStringHandle(w32::HSZ handle, const kyString::IString& text);
    // A new movable block with the same bytes, or null.
    static w32::HGLOBAL copyGlobalMemory(w32::HGLOBAL memory);

    w32::DWORD instanceId() const { return m_instance; }
    static kyBaseDDEServer* processServer() { return s_processServer; }

private:
    static w32::HDDEDATA ddeCallback(w32::UINT type, w32::UINT format, w32::HCONV conversation, w32::HSZ one,
                                     w32::HSZ two, w32::HDDEDATA data, w32::ULONG_PTR value1, w32::ULONG_PTR value2);

    static kyBaseDDEServer* s_processServer;
    w32::DWORD m_instance = 0;
    bool m_serviceRegistered = false;
};
