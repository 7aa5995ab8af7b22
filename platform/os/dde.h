#pragma once
// The DDEML calls the program uses to hand a request to its running
// instance, between processes of one user. A server instance answers on the
// process's endpoint socket in the runtime folder; its service names are
// lock files there, held while registered, so a name has one owner at a
// time and a dead owner frees it. Callbacks run on the thread that called
// DdeInitializeW while it retrieves messages. Data travels as bytes in
// size-capped frames, never as handles of another process.
#include "platform/w32/core/types.h"

#include <cstdint>

namespace w32 {

// Repeated alias declarations of one type are allowed, so this may meet
// the same alias elsewhere.
using ULONG_PTR = std::uintptr_t;

struct HSZ__;
using HSZ = HSZ__*;
struct HCONV__;
using HCONV = HCONV__*;
struct HDDEDATA__;
using HDDEDATA = HDDEDATA__*;

using PFNCALLBACK = HDDEDATA (*)(UINT type, UINT format, HCONV conversation, HSZ string1, HSZ string2, HDDEDATA data,
                                 ULONG_PTR value1, ULONG_PTR value2);

constexpr int CP_WINUNICODE = 1200;

constexpr DWORD APPCMD_CLIENTONLY = 0x00000010;
constexpr DWORD CBF_FAIL_SELFCONNECTIONS = 0x00001000;
constexpr DWORD CBF_FAIL_CONNECTIONS = 0x00002000;
constexpr DWORD CBF_FAIL_ADVISES = 0x00004000;
constexpr DWORD CBF_FAIL_EXECUTES = 0x00008000;
constexpr DWORD CBF_FAIL_POKES = 0x00010000;
constexpr DWORD CBF_FAIL_REQUESTS = 0x00020000;
constexpr DWORD CBF_SKIP_CONNECT_CONFIRMS = 0x00040000;
constexpr DWORD CBF_SKIP_REGISTRATIONS = 0x00080000;
constexpr DWORD CBF_SKIP_UNREGISTRATIONS = 0x00100000;
constexpr DWORD CBF_SKIP_DISCONNECTS = 0x00200000;
constexpr DWORD CBF_SKIP_ALLNOTIFICATIONS = 0x003C0000;

constexpr UINT XTYP_CONNECT = 0x1062;
constexpr UINT XTYP_EXECUTE = 0x4050;
constexpr UINT XTYP_POKE = 0x4090;
constexpr UINT XTYP_DISCONNECT = 0x80C2;

constexpr UINT DNS_REGISTER = 0x0001;
constexpr UINT DNS_UNREGISTER = 0x0002;

constexpr DWORD DDE_FACK = 0x8000;
constexpr DWORD DDE_FBUSY = 0x4000;
constexpr DWORD DDE_FNOTPROCESSED = 0x0000;
constexpr DWORD TIMEOUT_ASYNC = 0xFFFFFFFF;

constexpr UINT DMLERR_NO_ERROR = 0;
constexpr UINT DMLERR_EXECACKTIMEOUT = 0x4002;
constexpr UINT DMLERR_INVALIDPARAMETER = 0x4006;
constexpr UINT DMLERR_NO_CONV_ESTABLISHED = 0x400A;
constexpr UINT DMLERR_NOTPROCESSED = 0x4009;
constexpr UINT DMLERR_POKEACKTIMEOUT = 0x400B;
constexpr UINT DMLERR_SYS_ERROR = 0x400F;
constexpr UINT DMLERR_DLL_NOT_INITIALIZED = 0x4003;
constexpr UINT DMLERR_DLL_USAGE = 0x4004;

// *instance must be 0 (a new instance); DMLERR_NO_ERROR on success.
UINT DdeInitializeW(DWORD* instance, PFNCALLBACK callback, DWORD flags, DWORD reserved);
BOOL DdeUninitialize(DWORD instance);
UINT DdeGetLastError(DWORD instance);

// Registers the name for this instance alone (false when another instance,
// here or in another process, holds it); unregistering a null name drops
// every name of the instance.
HDDEDATA DdeNameService(DWORD instance, HSZ name, HSZ reserved, UINT command);

// Names compare without regard to case.
HSZ DdeCreateStringHandleW(DWORD instance, const WCHAR* text, int codePage);
BOOL DdeFreeStringHandle(DWORD instance, HSZ handle);
int DdeCmpStringHandles(HSZ first, HSZ second);
// Units copied without the terminator; with a null buffer the length.
DWORD DdeQueryStringW(DWORD instance, HSZ handle, WCHAR* buffer, DWORD size, int codePage);

HDDEDATA DdeCreateDataHandle(DWORD instance, const BYTE* bytes, DWORD size, DWORD offset, HSZ item, UINT format,
                             UINT command);
// Bytes copied from offset; with a null buffer the size of the data.
DWORD DdeGetData(HDDEDATA data, BYTE* buffer, DWORD size, DWORD offset);
BYTE* DdeAccessData(HDDEDATA data, DWORD* size);
BOOL DdeUnaccessData(HDDEDATA data);
BOOL DdeFreeDataHandle(HDDEDATA data);

// A conversation with the instance that registered the service, which must
// accept it in its XTYP_CONNECT callback; null otherwise.
HCONV DdeConnect(DWORD instance, HSZ service, HSZ topic, void* context);
BOOL DdeDisconnect(HCONV conversation);

// XTYP_EXECUTE and XTYP_POKE, synchronous: waits up to timeout ms of
// program time for the server's answer. With size 0xFFFFFFFF the data is a
// data handle, which the call frees. The server's acknowledgement flags go
// to *result; the return value is those flags when DDE_FACK is among them,
// else null.
HDDEDATA DdeClientTransaction(const BYTE* data, DWORD size, HCONV conversation, HSZ item, UINT format, UINT type,
                              DWORD timeout, DWORD* result);

}  // namespace w32
