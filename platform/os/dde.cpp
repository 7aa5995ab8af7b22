/*
 * Carries DDE conversations between processes over Unix sockets. Registering a service name writes
 * the process's endpoint path into a locked file; a client reads the path there, connects, sends a
 * request frame and blocks until a reply with the same sequence number arrives. On the serving
 * side one endpoint thread reads the frames and queues them as events on the instance that owns
 * the name. A posted window message then makes that instance's window procedure drain the queue,
 * run the callback and write the reply. Instances, strings, data blocks and client conversations
 * live in process-wide tables, each with its own mutex.
 */
#include "platform/os/dde.h"

#include "foundation/core/program_clock.h"
#include "platform/os/frames.h"
#include "platform/os/os_text.h"
#include "platform/os/runtime_folder.h"
#include "platform/os/unix_socket_path.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/input/message_queue.h"
#include "platform/w32/window/classes.h"
#include "platform/w32/window/default_procedure.h"
#include "platform/w32/window/windows.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace w32 {

namespace {

// How long DdeConnect waits for the server's XTYP_CONNECT answer.
constexpr std::int64_t kConnectTimeoutMs = 10000;
// Under a replaced program clock waitReadable does not wait inside poll; it sleeps this much
// program time between two looks at the socket.
constexpr kyOS::ClockNanoseconds kPollStep = 10 * kyOS::nanosecondsPerMillisecond;
// Carries no data of its own: the work is in the instance's event queue. One message may drain
// several events, and the messages posted for those then find the queue empty.
constexpr UINT kDrainMessage = WM_USER + 0x1DE;
const char16_t* const kWindowClass = u"QmDdeInstance";

// Frame kinds.
constexpr char kConnect = 'C';
constexpr char kConnectReply = 'c';
constexpr char kExecute = 'E';
constexpr char kPoke = 'P';
// Answers both kExecute and kPoke; the sequence number tells which request is meant.
constexpr char kFlagsReply = 'r';

// --- encoding of frame fields -------------------------------------------

void putU32(std::string& out, std::uint32_t value)
{
    // Lowest byte first, whatever the machine's byte order: 0x1DE goes out as DE 01 00 00.
    // Reader::u32 depends on this order.
    for (int i = 0; i < 4; ++i)
        out.push_back(char(value >> (8 * i) & 0xFF));
}

void putText(std::string& out, const std::u16string& text)
{
    // The count is in UTF-16 units, not bytes, so a two-letter text takes 4 + 4 = 8 bytes.
    putU32(out, std::uint32_t(text.size()));
    for (char16_t unit : text) {
        out.push_back(char(unit & 0xFF));
        out.push_back(char(unit >> 8));
    }
}

// Takes fields from a frame in the order they were put in. It refers to the bytes without copying
// them, so the string must outlive the reader. The start must not lie beyond the end before a
// field is read, because the remaining size is computed unsigned.
class Reader {
public:
    explicit Reader(const std::string& bytes, std::size_t start = 0) : m_bytes(bytes), m_at(start) {}
    bool u32(std::uint32_t& value)
    {
        if (m_bytes.size() - m_at < 4)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= std::uint32_t(static_cast<unsigned char>(m_bytes[m_at + i])) << (8 * i);
        m_at += 4;
        return true;
    }
    bool text(std::u16string& value)
    {
        std::uint32_t units;
        // The announced length is checked against the bytes really present before resize, so a
        // wrong count is refused instead of allocating up to 4 G units.
        if (!u32(units) || (m_bytes.size() - m_at) / 2 < units)
            return false;
        value.resize(units);
        for (std::uint32_t i = 0; i < units; ++i) {
            const auto low = static_cast<unsigned char>(m_bytes[m_at + 2 * i]);
            const auto high = static_cast<unsigned char>(m_bytes[m_at + 2 * i + 1]);
            value[i] = char16_t(high << 8 | low);
        }
        m_at += 2 * std::size_t(units);
        return true;
    }
    // Raw data comes last in a frame and has no length field; it runs to the frame's end.
    std::string rest() const { return m_bytes.substr(m_at); }

private:
    const std::string& m_bytes;
    std::size_t m_at;
};

// The five bytes that begin each frame: one for the kind, four for the sequence number. The event
// handlers therefore start their readers at offset 5, and serve refuses anything shorter.
std::string header(char kind, std::uint32_t sequence)
{
    std::string out(1, kind);
    putU32(out, sequence);
    return out;
}

// Folds A to Z only; other letters must match exactly. String handles, the owner lookup and the
// service file name all use this one folding, so they agree on which names are equal.
std::u16string folded(const std::u16string& text)
{
    std::u16string out(text);
    for (char16_t& unit : out)
        if (unit >= u'A' && unit <= u'Z')
            unit = char16_t(unit - u'A' + u'a');
    return out;
}

// --- string handles (process-wide, compared without case) ----------------

struct StringEntry {
    // The spelling of the first caller. If "Excel" exists, asking for "EXCEL" returns the same
    // handle, and its text stays "Excel".
    std::u16string text;
    int references;
};

// Guards both maps and the counter. The two maps must change together: g_strings leads from id to
// text, g_stringIds from folded text back to id.
std::mutex g_stringsMutex;
std::map<std::uintptr_t, StringEntry> g_strings;
std::map<std::u16string, std::uintptr_t> g_stringIds;
// Starts at 1 so that no handle is null. Ids count up and are not handed out again, so a released
// handle is simply not found.
std::uintptr_t g_nextString = 1;

// Returns the existing handle with one more reference, or a new one with a count of 1. Each call
// needs its own releaseString.
HSZ makeString(const std::u16string& text)
{
    std::lock_guard<std::mutex> lock(g_stringsMutex);
    const std::u16string key = folded(text);
    auto found = g_stringIds.find(key);
    if (found != g_stringIds.end()) {
        ++g_strings[found->second].references;
        return reinterpret_cast<HSZ>(found->second);
    }
    const std::uintptr_t id = g_nextString++;
    g_strings[id] = StringEntry{text, 1};
    g_stringIds[key] = id;
    return reinterpret_cast<HSZ>(id);
}

bool stringText(HSZ handle, std::u16string& text)
{
    std::lock_guard<std::mutex> lock(g_stringsMutex);
    auto found = g_strings.find(reinterpret_cast<std::uintptr_t>(handle));
    if (found == g_strings.end())
        return false;
    text = found->second.text;
    return true;
}

bool releaseString(HSZ handle)
{
    std::lock_guard<std::mutex> lock(g_stringsMutex);
    auto found = g_strings.find(reinterpret_cast<std::uintptr_t>(handle));
    if (found == g_strings.end())
        return false;
    // The index entry goes first, while the text that forms its key still exists. Left behind, it
    // would make a later makeString revive the id with an empty text.
    if (--found->second.references == 0) {
        g_stringIds.erase(folded(found->second.text));
        g_strings.erase(found);
    }
    return true;
}

// --- data handles ----------------------------------------------------------

struct DataBlock {
    std::string bytes;
    UINT format;
};

std::mutex g_dataMutex;
// The live blocks. A handle is the block's address, and it is looked up here before it is
// dereferenced, so a null or already freed handle is recognised by its absence.
std::set<DataBlock*> g_data;

// The new handle belongs to the caller, who ends it with DdeFreeDataHandle.
HDDEDATA makeData(std::string bytes, UINT format)
{
    auto* block = new DataBlock{std::move(bytes), format};
    std::lock_guard<std::mutex> lock(g_dataMutex);
    g_data.insert(block);
    return reinterpret_cast<HDDEDATA>(block);
}

// The lock covers the lookup, not the use of the result: the pointer stays valid until the handle
// is freed.
DataBlock* dataBlock(HDDEDATA handle)
{
    std::lock_guard<std::mutex> lock(g_dataMutex);
    auto* block = reinterpret_cast<DataBlock*>(handle);
    return g_data.count(block) ? block : nullptr;
}

// --- instances -------------------------------------------------------------

struct ServerConnection {
    int fd = -1;
    // Stays 0 until a connect frame names a service that an instance here has registered; later
    // frames go to the same instance.
    DWORD instance = 0;
    HCONV conversation = nullptr;
    bool accepted = false;
    // Set when the client is this very instance in this very process, which the callback is told
    // on connect and disconnect.
    bool self = false;
    std::u16string topic;
};

enum class EventKind { Connect, Execute, Poke, Closed };

struct Event {
    EventKind kind;
    std::shared_ptr<ServerConnection> connection;
    std::uint32_t sequence = 0;
    // The whole frame, header included. Closed events have an empty payload and sequence 0, and
    // they get no reply.
    std::string payload;
};

struct ServiceName {
    std::u16string text;
    // Stays open as long as the name is registered, because the exclusive lock that marks the name
    // as taken lives on this descriptor. When the process ends the lock goes with it, even if the
    // file remains.
    int lockFd;
    std::string path;
};

struct Instance {
    DWORD id = 0;
    PFNCALLBACK callback = nullptr;
    DWORD flags = 0;
    DWORD ownerThread = 0;
    // Null for a client-only instance, which is why queueEvent refuses to queue anything for one.
    HWND window = nullptr;
    UINT lastError = DMLERR_NO_ERROR;
    std::vector<ServiceName> names;
    // The accepted connections; DdeUninitialize shuts these down.
    std::set<std::shared_ptr<ServerConnection>> connections;
    std::deque<Event> events;
};

// Guards the map and the window, names, connections, events and last error of its instances. It is
// not held while a callback runs, because the callback may call DDE functions that take it.
std::mutex g_instancesMutex;
std::map<DWORD, std::shared_ptr<Instance>> g_instances;
DWORD g_nextInstance = 1;
std::atomic<std::uintptr_t> g_nextServerConversation{1};

// The shared pointer keeps the instance alive for the caller even if DdeUninitialize removes it
// from the map meanwhile.
std::shared_ptr<Instance> findInstance(DWORD id)
{
    std::lock_guard<std::mutex> lock(g_instancesMutex);
    auto found = g_instances.find(id);
    return found == g_instances.end() ? nullptr : found->second;
}

void setError(DWORD id, UINT error)
{
    std::lock_guard<std::mutex> lock(g_instancesMutex);
    auto found = g_instances.find(id);
    if (found != g_instances.end())
        found->second->lastError = error;
}

// The instance that registered the name, or 0.
DWORD serviceOwner(const std::u16string& name)
{
    const std::u16string key = folded(name);
    std::lock_guard<std::mutex> lock(g_instancesMutex);
    for (const auto& entry : g_instances)
        for (const ServiceName& registered : entry.second->names)
            if (folded(registered.text) == key)
                return entry.first;
    // No instance has the id 0, since numbering starts at 1.
    return 0;
}

// Queues an event for the owner thread and wakes it; false when the instance
// is gone.
bool queueEvent(DWORD id, Event event)
{
    HWND window = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_instancesMutex);
        auto found = g_instances.find(id);
        if (found == g_instances.end() || !found->second->window)
            return false;
        found->second->events.push_back(std::move(event));
        window = found->second->window;
    }
    // The event is queued before the message is posted, so the drain that the message starts finds
    // it. Posting happens after the lock is released, from the window handle copied under it.
    PostMessageW(window, kDrainMessage, 0, 0);
    return true;
}

// --- the process's endpoint ------------------------------------------------

std::string runtimePath(const std::string& name)
{
    const std::string folder = runtime::runtimeFolder();
    return folder.empty() ? std::string() : folder + "/" + name;
}

// The folded name in UTF-8, written as hex, so a slash or any other character is harmless in a
// file name: "Ab" becomes dde-6162.service. Server and client compute the same path from the name
// alone.
std::string serviceFilePath(const std::u16string& name)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : ostext::utf8(folded(name).c_str())) {
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 15]);
    }
    return runtimePath("dde-" + hex + ".service");
}

// A connection as the endpoint reads it: the bytes of frames not yet
// complete, and when the one begun must be complete.
struct Incoming {
    std::shared_ptr<ServerConnection> connection;
    frames::FrameCollector collector;
    // Has a meaning only while the collector holds part of a frame; an idle connection may stay
    // open without limit.
    kyOS::ClockNanoseconds deadline = 0;
};

// One thread serves every connection of the process from a poll loop and
// never waits on one peer: bytes are read as they arrive and gathered into
// frames, and a peer that stops inside a frame is closed when its deadline
// passes, so it holds up nobody else.
class Endpoint {
public:
    // The socket path, listening from the first call on; empty on failure.
    // When the runtime folder changed or our socket was removed, a new
    // socket takes over.
    std::string start()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const std::string path = runtimePath("endpoint-" + std::to_string(::getpid()) + ".sock");
        struct stat info;
        // The quick way out when nothing changed. The path is compared because the runtime folder
        // may move, and lstat notices a socket file that was removed behind our back.
        if (m_listen >= 0 && path == m_path && ::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode))
            return m_path;
        if (path.empty())
            return std::string();
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return std::string();
        ::unlink(path.c_str());  // left by an earlier process of this id
        if (!unixsocket::bindTo(fd, path) || ::listen(fd, 16) != 0) {
            ::close(fd);
            return std::string();
        }
        // The pipe, the clock listener, the thread and the exit handler are set up once. A later
        // call that replaces the socket only wakes the running thread, which then picks up the new
        // descriptor.
        const bool first = m_listen < 0;
        if (first && ::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
            ::close(fd);
            return std::string();
        }
        // The previous descriptor is not closed here, because the thread may be polling it at this
        // moment; run closes it after the wake-up.
        m_listen = fd;
        m_path = path;
        s_atExitPath = path;
        if (first) {
            // A replaced program clock moves by hand: each move may pass a
            // peer's deadline.
            kyOS::addClockListener([](void* endpoint) { static_cast<Endpoint*>(endpoint)->wake(); }, this);
            // The new thread first asks for the listening socket and so waits for m_mutex, which
            // is held until this function returns.
            std::thread(&Endpoint::run, this).detach();
            // Our socket goes with us; the service names go with their locks.
            std::atexit([] { ::unlink(s_atExitPath.c_str()); });
        } else if (!wake()) {
            return std::string();
        }
        return m_path;
    }

private:
    using Connections = std::map<int, Incoming>;

    int listeningSocket()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_listen;
    }

    // A full pipe already holds a wake-up.
    bool wake()
    {
        const char byte = 0;
        return ::write(m_wake[1], &byte, 1) == 1 || errno == EAGAIN;
    }

    void run()
    {
        // Touched by this thread alone, so it needs no lock.
        Connections connections;
        int listening = listeningSocket();
        for (;;) {
            closeStalled(connections);
            // The order matters: index 0 is the listener, index 1 the wake-up pipe, and peers
            // start at index 2, as the code after poll expects.
            std::vector<pollfd> watched = {{listening, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
            for (const auto& entry : connections)
                watched.push_back({entry.first, POLLIN, 0});
            // An interrupted poll leaves no usable results; the next round rebuilds the list and
            // the time-out.
            if (::poll(watched.data(), watched.size(), pollTimeout(connections)) < 0)
                continue;
            if (watched[1].revents & POLLIN) {
                // Several wake-ups may have piled up in the pipe. It is emptied completely, since
                // one left-over byte would end the next poll at once.
                char drained[64];
                while (::read(m_wake[0], drained, sizeof drained) > 0) {
                }
                // A new socket replaced ours: the old one is closed here,
                // where nothing polls it any more.
                const int replacement = listeningSocket();
                if (replacement != listening)
                    ::close(listening);
                listening = replacement;
                // These results may still refer to the listener just closed, so a fresh round
                // polls again. Nothing is lost: pending data is reported again.
                continue;
            }
            if (watched[0].revents & POLLIN)
                accept(connections, listening);
            for (std::size_t i = 2; i < watched.size(); ++i)
                if (watched[i].revents & (POLLIN | POLLHUP | POLLERR))
                    receive(connections, watched[i].fd);
        }
    }

    // Until the first deadline on the system clock; a replaced clock wakes
    // the loop through its listener instead.
    static int pollTimeout(const Connections& connections)
    {
        bool waiting = false;
        kyOS::ClockNanoseconds first = 0;
        for (const auto& entry : connections)
            if (entry.second.collector.partial() && (!waiting || entry.second.deadline < first)) {
                first = entry.second.deadline;
                waiting = true;
            }
        // Without a begun frame no deadline is running, and poll may wait until something arrives.
        if (!waiting || !kyOS::programClockIsSystem())
            return -1;
        const kyOS::ClockNanoseconds left = first - kyOS::clockNow();
        if (left <= 0)
            return 0;
        // Rounded up to whole milliseconds: 400000 ns left give 1 ms. Rounding down would give 0
        // and make the loop spin until the deadline. The cap also keeps the value within an int.
        return int(std::min<kyOS::ClockNanoseconds>(
            (left + kyOS::nanosecondsPerMillisecond - 1) / kyOS::nanosecondsPerMillisecond, 60000));
    }

    void closeStalled(Connections& connections)
    {
        const kyOS::ClockNanoseconds now = kyOS::clockNow();
        // Collected first, because drop erases from the map this loop walks through.
        std::vector<int> stalled;
        for (const auto& entry : connections)
            if (entry.second.collector.partial() && now >= entry.second.deadline)
                stalled.push_back(entry.first);
        for (int fd : stalled)
            drop(connections, fd);
    }

    void accept(Connections& connections, int listening)
    {
        const int fd = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        // A refused peer is closed before any of its bytes are read.
        if (!frames::connectedPeerIsAllowed(fd)) {
            ::close(fd);
            return;
        }
        connections[fd].connection = std::make_shared<ServerConnection>();
        connections[fd].connection->fd = fd;
    }

    // Takes what the peer has sent so far and serves each whole frame.
    void receive(Connections& connections, int fd)
    {
        // The reference is valid until drop erases the entry, so each drop below is followed by a
        // return.
        Incoming& incoming = connections[fd];
        // Read before the bytes are taken, so a deadline never counts from
        // later than the bytes' arrival.
        const kyOS::ClockNanoseconds deadline = kyOS::clockDeadlineAfter(frames::frameDeadlineMs());
        const ssize_t got = ::recv(fd, m_buffer, sizeof m_buffer, MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        if (got <= 0) {
            drop(connections, fd);  // closed, also inside a frame, or failed
            return;
        }
        // Checked before the new bytes are appended: the first bytes of a frame start its
        // deadline, and later ones do not extend it. A peer sending one byte at a time still has
        // to finish in time.
        if (!incoming.collector.partial())
            incoming.deadline = deadline;
        incoming.collector.append(m_buffer, std::size_t(got));
        // One read can bring several frames, or the end of one and the start of another, so frames
        // are taken out until the collector asks for more.
        for (;;) {
            std::string payload;
            const frames::FrameCollector::Result result = incoming.collector.next(payload);
            if (result == frames::FrameCollector::Result::NeedMore)
                return;
            if (result == frames::FrameCollector::Result::Failed || !serve(incoming.connection, payload)) {
                drop(connections, fd);
                return;
            }
            // What follows begins the next frame.
            incoming.deadline = deadline;
        }
    }

    // Hands a frame to the instance that serves it; false for a malformed
    // frame or a peer that does not take its answer.
    static bool serve(const std::shared_ptr<ServerConnection>& connection, const std::string& payload)
    {
        if (payload.size() < 5)
            return false;
        Reader reader(payload, 1);
        std::uint32_t sequence = 0;
        reader.u32(sequence);
        // The event gets its own copy of the payload, so the refusal below can still read the kind
        // after the event has been moved away.
        Event event{EventKind::Execute, connection, sequence, payload};
        // A connect frame on a connection that already has an instance fails this test, falls
        // through to the last branch and is treated as malformed.
        if (payload[0] == kConnect && !connection->instance) {
            std::uint32_t pid = 0, instance = 0;
            std::u16string service;
            if (!(reader.u32(pid) && reader.u32(instance) && reader.text(service)))
                return false;
            connection->instance = serviceOwner(service);
            event.kind = EventKind::Connect;
        } else if (payload[0] == kPoke) {
            event.kind = EventKind::Poke;
        } else if (payload[0] != kExecute) {
            return false;
        }
        if (connection->instance && queueEvent(connection->instance, std::move(event)))
            return true;
        // Nobody serves it: refuse and let the client close.
        std::string reply = header(payload[0] == kConnect ? kConnectReply : kFlagsReply, sequence);
        // Zero means refused to a connecting client. In answer to a transaction it lacks DDE_FACK,
        // so DdeClientTransaction reports DMLERR_NOTPROCESSED.
        putU32(reply, 0);
        return frames::writeFrameNow(connection->fd, reply);
    }

    // Closed, failed, malformed or stalled: the owner thread closes what it
    // knows.
    static void drop(Connections& connections, int fd)
    {
        // Copied out first: erasing the entry releases the map's own reference.
        const std::shared_ptr<ServerConnection> connection = connections[fd].connection;
        connections.erase(fd);
        ::shutdown(fd, SHUT_RDWR);
        // With an instance, the descriptor is closed by serveClosed, after the events queued
        // earlier for this connection. Closing it here would free its number for reuse while
        // replies to those events may still be written to it. Without an owner nobody else will
        // close it.
        if (!connection->instance || !queueEvent(connection->instance, Event{EventKind::Closed, connection, 0, {}}))
            ::close(fd);
    }

    // Static because the exit handler is a plain function pointer and cannot capture the endpoint.
    static std::string s_atExitPath;
    std::mutex m_mutex;
    std::string m_path;
    int m_listen = -1;
    // run reads from the first end and wake writes to the second. Both are non-blocking, so
    // neither draining nor waking can hang.
    int m_wake[2] = {-1, -1};
    // Used by the endpoint thread alone, for one read at a time; the collector takes the bytes
    // over before the next read.
    char m_buffer[frames::kMaxFrameBytes + 4];
};

std::string Endpoint::s_atExitPath;

Endpoint& endpoint()
{
    // Never destroyed: its thread runs until the process ends.
    static Endpoint* instance = new Endpoint;
    return *instance;
}

// --- the owner thread ------------------------------------------------------

DWORD callFlags(const std::shared_ptr<Instance>& instance, UINT type, UINT format, HCONV conversation, HSZ one, HSZ two,
                HDDEDATA data, ULONG_PTR value1, ULONG_PTR value2)
{
    // Called without any of the table locks held, so the callback is free to create strings, read
    // data or uninitialize the instance.
    const HDDEDATA result = instance->callback(type, format, conversation, one, two, data, value1, value2);
    // For the transactions sent from here the callback returns a number in the handle type: yes or
    // no for a connect, DDE flags for execute and poke.
    return DWORD(reinterpret_cast<std::uintptr_t>(result));
}

void replyFlags(const Event& event, char kind, DWORD flags)
{
    // Echoes the request's sequence number, by which the client tells this answer from a late one.
    // The reply is 1 + 4 + 4 = 9 bytes, the least that request accepts.
    std::string reply = header(kind, event.sequence);
    putU32(reply, flags);
    frames::writeFrame(event.connection->fd, reply);
}

void serveConnect(const std::shared_ptr<Instance>& instance, const Event& event)
{
    Reader reader(event.payload, 5);
    std::uint32_t pid = 0, clientInstance = 0;
    std::u16string service, topic;
    // Stays false for malformed fields as well as for a refusal, so the client gets an answer in
    // either case and need not wait for its time-out.
    bool accepted = false;
    ServerConnection& connection = *event.connection;
    if (reader.u32(pid) && reader.u32(clientInstance) && reader.text(service) && reader.text(topic)) {
        connection.self = pid == std::uint32_t(::getpid()) && clientInstance == instance->id;
        // The instance's flags can refuse on their own; the callback is then not asked.
        const bool refused = (instance->flags & CBF_FAIL_CONNECTIONS) ||
                             (connection.self && (instance->flags & CBF_FAIL_SELFCONNECTIONS));
        if (!refused) {
            const HSZ topicHandle = makeString(topic), serviceHandle = makeString(service);
            accepted = callFlags(instance, XTYP_CONNECT, 0, nullptr, topicHandle, serviceHandle, nullptr, 0,
                                 connection.self) != 0;
            releaseString(topicHandle);
            releaseString(serviceHandle);
        }
    }
    if (accepted) {
        // Set before the reply goes out, since serveTransaction turns down requests on a
        // connection that is not marked accepted.
        connection.accepted = true;
        connection.topic = topic;
        // The numbers 1, 2, 3 become the handles 3, 5, 7. Being odd, they cannot equal a
        // client-side handle, which is the address of an aligned Conversation.
        connection.conversation = reinterpret_cast<HCONV>(g_nextServerConversation++ << 1 | 1);
        std::lock_guard<std::mutex> lock(g_instancesMutex);
        instance->connections.insert(event.connection);
    }
    replyFlags(event, kConnectReply, accepted ? 1 : 0);
}

void serveTransaction(const std::shared_ptr<Instance>& instance, const Event& event)
{
    ServerConnection& connection = *event.connection;
    // The answer for an unaccepted connection, a kind the instance's flags refuse, and a malformed
    // poke. There is a reply on each path, so the client does not run into its time-out.
    DWORD flags = DDE_FNOTPROCESSED;
    const bool poke = event.kind == EventKind::Poke;
    const DWORD refusing = poke ? CBF_FAIL_POKES : CBF_FAIL_EXECUTES;
    if (connection.accepted && !(instance->flags & refusing)) {
        Reader reader(event.payload, 5);
        std::uint32_t format = 0;
        std::u16string item;
        // A poke carries format and item before its data. An execute carries nothing but the
        // command, so its format stays 0 and its item handle null.
        if (!poke || (reader.u32(format) && reader.text(item))) {
            const HSZ topic = makeString(connection.topic);
            const HSZ itemHandle = poke ? makeString(item) : nullptr;
            const HDDEDATA data = makeData(reader.rest(), format);
            flags = callFlags(instance, poke ? XTYP_POKE : XTYP_EXECUTE, format, connection.conversation, topic,
                              itemHandle, data, 0, 0);
            // The block lives for the length of the callback, which must copy what it wants to
            // keep. If the callback already freed the handle, this call finds nothing and returns
            // FALSE.
            DdeFreeDataHandle(data);
            releaseString(topic);
            if (itemHandle)
                releaseString(itemHandle);
        }
    }
    replyFlags(event, kFlagsReply, flags);
}

void serveClosed(const std::shared_ptr<Instance>& instance, const Event& event)
{
    ServerConnection& connection = *event.connection;
    // A client that was never accepted had no conversation, so the callback hears nothing of its
    // end.
    if (connection.accepted && !(instance->flags & CBF_SKIP_DISCONNECTS))
        callFlags(instance, XTYP_DISCONNECT, 0, connection.conversation, nullptr, nullptr, nullptr, 0, connection.self);
    {
        std::lock_guard<std::mutex> lock(g_instancesMutex);
        instance->connections.erase(event.connection);
    }
    ::close(connection.fd);
}

// Serves the queue one event at a time. The instance is looked up anew in each round because a
// callback may have uninitialized it; the local shared pointer keeps it alive until the current
// event is finished.
void drainEvents(DWORD id)
{
    for (;;) {
        std::shared_ptr<Instance> instance;
        Event event;
        {
            std::lock_guard<std::mutex> lock(g_instancesMutex);
            auto found = g_instances.find(id);
            if (found == g_instances.end() || found->second->events.empty())
                return;
            instance = found->second;
            event = std::move(instance->events.front());
            instance->events.pop_front();
        }
        switch (event.kind) {
        case EventKind::Connect:
            serveConnect(instance, event);
            break;
        case EventKind::Execute:
        case EventKind::Poke:
            serveTransaction(instance, event);
            break;
        case EventKind::Closed:
            serveClosed(instance, event);
            break;
        }
    }
}

LRESULT instanceWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kDrainMessage) {
        // The window carries the instance id rather than a pointer, so a message arriving after
        // DdeUninitialize finds no instance and does nothing. Before the id is stored the value is
        // 0, which matches none either.
        drainEvents(DWORD(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Creates the window that is never shown and exists to bring events to the thread that made it.
// That thread must dispatch its messages, or the callback does not run.
HWND createInstanceWindow(DWORD id)
{
    // The class is registered once per process, on the first call; a failure is remembered too,
    // and later calls then return null.
    static const bool registered = [] {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = instanceWindowProcedure;
        wc.lpszClassName = kWindowClass;
        return RegisterClassExW(&wc) != 0;
    }();
    if (!registered)
        return nullptr;
    HWND window = CreateWindowExW(0, kWindowClass, u"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (window)
        SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(id));
    return window;
}

// --- the client side -------------------------------------------------------

struct Conversation {
    int fd;
    DWORD instance;
    // The number of the latest request; request raises it first, so the connect request is number
    // 1.
    std::uint32_t sequence;
};

std::mutex g_conversationsMutex;
// The open client conversations. The handle is the object's address, checked here before use,
// which also makes server-side handles unknown to the client functions.
std::set<Conversation*> g_conversations;

Conversation* findConversation(HCONV handle)
{
    std::lock_guard<std::mutex> lock(g_conversationsMutex);
    auto* conversation = reinterpret_cast<Conversation*>(handle);
    return g_conversations.count(conversation) ? conversation : nullptr;
}

// Waits on the program clock until the socket can be read.
bool waitReadable(int fd, kyOS::ClockNanoseconds deadline)
{
    for (;;) {
        const kyOS::ClockNanoseconds now = kyOS::clockNow();
        const kyOS::ClockNanoseconds left = deadline - now;
        const bool system = kyOS::programClockIsSystem();
        pollfd watched = {fd, POLLIN, 0};
        // On the system clock poll does the waiting, for at most a second at a time, so a clock
        // replaced meanwhile is noticed. On a replaced clock poll just looks, and the time passes
        // in clockSleepUntil below.
        const int waitMs =
            system && left > 0
                ? int(std::min<kyOS::ClockNanoseconds>(
                      (left + kyOS::nanosecondsPerMillisecond - 1) / kyOS::nanosecondsPerMillisecond, 1000))
                : 0;
        const int ready = ::poll(&watched, 1, waitMs);
        if (ready > 0)
            return true;
        // A signal is no failure: the loop goes on with whatever time is left.
        if (ready < 0 && errno != EINTR)
            return false;
        if (kyOS::clockNow() >= deadline)
            return false;
        if (!system)
            kyOS::clockSleepUntil(std::min(kyOS::clockNow() + kPollStep, deadline));
    }
}

// Sends a request and waits for its answer's flags; false on time-out or a
// broken conversation.
bool request(Conversation& conversation, char kind, const std::string& body, char replyKind, std::int64_t timeoutMs,
             std::uint32_t& flags)
{
    const std::uint32_t sequence = ++conversation.sequence;
    if (!frames::writeFrame(conversation.fd, header(kind, sequence) + body))
        return false;
    // One deadline covers the whole wait, so dropped late answers do not lengthen it.
    const kyOS::ClockNanoseconds deadline = kyOS::clockDeadlineAfter(timeoutMs);
    for (;;) {
        if (!waitReadable(conversation.fd, deadline))
            return false;
        std::string reply;
        if (frames::readFrame(conversation.fd, reply) != frames::ReadResult::Frame)
            return false;
        Reader reader(reply, 1);
        std::uint32_t answered = 0;
        // A late answer to an earlier request that timed out is dropped.
        if (reply.size() >= 9 && reply[0] == replyKind && reader.u32(answered) && answered == sequence)
            return reader.u32(flags);
    }
}

// The endpoint of the process that holds the service's name, or empty.
std::string serviceEndpoint(const std::u16string& service)
{
    // Tells a live service by its lock: failing to get a shared lock means the owner still holds
    // the exclusive one. The lock belongs to the open file, not to the process, so a service
    // registered in this same process is found too.
    const std::string path = serviceFilePath(service);
    const int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return std::string();
    std::string endpointPath;
    // A name whose lock nobody holds belongs to a process that ended.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        char buffer[512];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0)
            endpointPath.assign(buffer, std::size_t(got));
    }
    ::close(fd);
    return endpointPath;
}

}  // namespace

UINT DdeInitializeW(DWORD* instanceId, PFNCALLBACK callback, DWORD flags, DWORD)
{
    // The id must come in as 0: changing an instance that already exists is not supported.
    if (!instanceId || *instanceId != 0 || !callback)
        return DMLERR_INVALIDPARAMETER;
    auto instance = std::make_shared<Instance>();
    instance->callback = callback;
    instance->flags = flags;
    instance->ownerThread = GetCurrentThreadId();
    {
        std::lock_guard<std::mutex> lock(g_instancesMutex);
        instance->id = g_nextInstance++;
        g_instances[instance->id] = instance;
    }
    // A client-only instance has no window and so receives no events; DdeNameService refuses to
    // register names for it.
    if (!(flags & APPCMD_CLIENTONLY)) {
        // Created after the id is assigned, because the window stores it, and with the mutex
        // released.
        HWND window = createInstanceWindow(instance->id);
        if (!window) {
            std::lock_guard<std::mutex> lock(g_instancesMutex);
            // Taken out again, so a failed call leaves no instance behind and the caller's id
            // stays 0.
            g_instances.erase(instance->id);
            return DMLERR_SYS_ERROR;
        }
        std::lock_guard<std::mutex> lock(g_instancesMutex);
        instance->window = window;
    }
    *instanceId = instance->id;
    return DMLERR_NO_ERROR;
}

BOOL DdeUninitialize(DWORD id)
{
    std::shared_ptr<Instance> instance = findInstance(id);
    if (!instance)
        return FALSE;
    // The names go first, so clients looking for them no longer find this instance while the rest
    // is taken down.
    DdeNameService(id, nullptr, nullptr, DNS_UNREGISTER);
    // Collected under the lock and disconnected after it: DdeDisconnect takes the same mutex,
    // which cannot be locked twice by one thread.
    std::vector<Conversation*> mine;
    {
        std::lock_guard<std::mutex> lock(g_conversationsMutex);
        for (Conversation* conversation : g_conversations)
            if (conversation->instance == id)
                mine.push_back(conversation);
    }
    for (Conversation* conversation : mine)
        DdeDisconnect(reinterpret_cast<HCONV>(conversation));
    HWND window = nullptr;
    // The endpoint still watches open connections and closes them when they
    // end; those it has already handed over as closed are ours to close.
    std::set<std::shared_ptr<ServerConnection>> open, handedOver;
    {
        std::lock_guard<std::mutex> lock(g_instancesMutex);
        window = instance->window;
        open = instance->connections;
        for (const Event& event : instance->events)
            (event.kind == EventKind::Closed ? handedOver : open).insert(event.connection);
        // Removed under the same lock that took the snapshot. The endpoint has either queued its
        // Closed event already, and the descriptor is in handedOver, or its queueEvent fails from
        // now on and it closes the descriptor itself. Thus one side closes it, not both.
        g_instances.erase(id);
    }
    for (const auto& connection : handedOver) {
        // An accepted connection that has since closed is in both sets. It must leave this one, or
        // the shutdown below would hit a descriptor number that is already closed and perhaps
        // reused.
        open.erase(connection);
        ::close(connection->fd);
    }
    // Shut down rather than closed, since the endpoint thread still polls these. It sees the end
    // of the stream and closes them in drop.
    for (const auto& connection : open)
        ::shutdown(connection->fd, SHUT_RDWR);
    // A window can be destroyed only by the thread that created it.
    if (window && instance->ownerThread == GetCurrentThreadId())
        DestroyWindow(window);
    return TRUE;
}

UINT DdeGetLastError(DWORD id)
{
    std::lock_guard<std::mutex> lock(g_instancesMutex);
    auto found = g_instances.find(id);
    if (found == g_instances.end())
        return DMLERR_DLL_NOT_INITIALIZED;
    const UINT error = found->second->lastError;
    // Reading the error clears it, so a second call reports DMLERR_NO_ERROR unless something
    // failed in between.
    found->second->lastError = DMLERR_NO_ERROR;
    return error;
}

HDDEDATA DdeNameService(DWORD id, HSZ name, HSZ, UINT command)
{
    std::shared_ptr<Instance> instance = findInstance(id);
    // A non-null mark for success; it is not a data handle and must not be used as one.
    const HDDEDATA done = reinterpret_cast<HDDEDATA>(std::uintptr_t(1));
    if (!instance || (command != DNS_REGISTER && command != DNS_UNREGISTER)) {
        setError(id, DMLERR_INVALIDPARAMETER);
        return nullptr;
    }
    std::u16string text;
    if (name && !stringText(name, text)) {
        setError(id, DMLERR_INVALIDPARAMETER);
        return nullptr;
    }
    if (command == DNS_UNREGISTER) {
        std::vector<ServiceName> dropped;
        {
            std::lock_guard<std::mutex> lock(g_instancesMutex);
            auto& names = instance->names;
            for (auto it = names.begin(); it != names.end();) {
                // A null name matches all names of the instance, which is how DdeUninitialize
                // drops them together.
                if (!name || folded(it->text) == folded(text)) {
                    dropped.push_back(*it);
                    it = names.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (const ServiceName& service : dropped) {
            // Removed while still locked, so no newcomer's file is removed.
            ::unlink(service.path.c_str());
            ::close(service.lockFd);
        }
        // Unregistering a given name that was not registered here fails, while a null name
        // succeeds even if there was nothing to drop.
        return name && dropped.empty() ? nullptr : done;
    }
    if (!name || (instance->flags & APPCMD_CLIENTONLY)) {
        setError(id, DMLERR_INVALIDPARAMETER);
        return nullptr;
    }
    // The socket listens before the name is published, so a client that finds the file can connect
    // at once.
    const std::string endpointPath = endpoint().start();
    const std::string path = serviceFilePath(text);
    if (endpointPath.empty() || path.empty()) {
        setError(id, DMLERR_SYS_ERROR);
        return nullptr;
    }
    // Opened without truncating, because the file may belong to a live owner whose endpoint path
    // must stay readable. It is emptied further down, once the lock is ours.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return nullptr;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ftruncate(fd, 0) != 0 ||
        ::write(fd, endpointPath.data(), endpointPath.size()) != ssize_t(endpointPath.size())) {
        ::close(fd);
        setError(id, DMLERR_DLL_USAGE);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(g_instancesMutex);
    // The descriptor is kept open on purpose: closing it would release the lock and make the name
    // look abandoned.
    instance->names.push_back(ServiceName{text, fd, path});
    return done;
}

HSZ DdeCreateStringHandleW(DWORD id, const WCHAR* text, int codePage)
{
    if (!findInstance(id) || !text || codePage != CP_WINUNICODE)
        return nullptr;
    // Adds a reference, which the caller gives back with DdeFreeStringHandle.
    return makeString(text);
}

BOOL DdeFreeStringHandle(DWORD, HSZ handle) { return releaseString(handle) ? TRUE : FALSE; }

int DdeCmpStringHandles(HSZ first, HSZ second)
{
    // stringText leaves its output untouched for an unknown or null handle, so such a handle
    // compares as an empty text.
    std::u16string a, b;
    stringText(first, a);
    stringText(second, b);
    const int order = folded(a).compare(folded(b));
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

DWORD DdeQueryStringW(DWORD, HSZ handle, WCHAR* buffer, DWORD size, int)
{
    std::u16string text;
    if (!stringText(handle, text))
        return 0;
    if (!buffer)
        return DWORD(text.size());
    if (size == 0)
        return 0;
    // One unit is kept for the terminator: a five-letter text in a buffer of 4 yields three
    // letters, the terminator and the result 3.
    const DWORD copied = std::min<DWORD>(DWORD(text.size()), size - 1);
    std::copy(text.begin(), text.begin() + copied, buffer);
    buffer[copied] = 0;
    return copied;
}

HDDEDATA DdeCreateDataHandle(DWORD id, const BYTE* bytes, DWORD size, DWORD offset, HSZ, UINT format, UINT)
{
    if (!findInstance(id) || size > frames::kMaxFrameBytes)
        return nullptr;
    // The bytes before the offset are zero: offset 4 and size 3 make a block of 7 bytes. With a
    // null source the whole block is zeros, ready to be filled through DdeAccessData.
    std::string data(std::size_t(offset) + size, '\0');
    if (bytes && size)
        std::memcpy(&data[offset], bytes, size);
    return makeData(std::move(data), format);
}

DWORD DdeGetData(HDDEDATA handle, BYTE* buffer, DWORD size, DWORD offset)
{
    DataBlock* block = dataBlock(handle);
    // An offset equal to the size is allowed and leaves 0 bytes available.
    if (!block || offset > block->bytes.size())
        return 0;
    const DWORD available = DWORD(block->bytes.size() - offset);
    if (!buffer)
        return available;
    const DWORD copied = std::min(available, size);
    std::memcpy(buffer, block->bytes.data() + offset, copied);
    return copied;
}

// Gives the block's own bytes, not a copy: writes change the data, and the pointer is good until
// the handle is freed.
BYTE* DdeAccessData(HDDEDATA handle, DWORD* size)
{
    DataBlock* block = dataBlock(handle);
    if (!block)
        return nullptr;
    if (size)
        *size = DWORD(block->bytes.size());
    return reinterpret_cast<BYTE*>(&block->bytes[0]);
}

// Access takes no lock and makes no copy, so there is nothing to undo; the answer just says
// whether the handle is known.
BOOL DdeUnaccessData(HDDEDATA handle) { return dataBlock(handle) ? TRUE : FALSE; }

BOOL DdeFreeDataHandle(HDDEDATA handle)
{
    std::lock_guard<std::mutex> lock(g_dataMutex);
    auto* block = reinterpret_cast<DataBlock*>(handle);
    // Erasing doubles as the check: an unknown handle, or one freed before, is not in the set and
    // is never deleted.
    if (!g_data.erase(block))
        return FALSE;
    delete block;
    return TRUE;
}

HCONV DdeConnect(DWORD id, HSZ service, HSZ topic, void*)
{
    if (!findInstance(id))
        return nullptr;
    std::u16string serviceText, topicText;
    // The service is required, while a null topic is sent as an empty text.
    if (!service || !stringText(service, serviceText) || (topic && !stringText(topic, topicText))) {
        setError(id, DMLERR_NO_CONV_ESTABLISHED);
        return nullptr;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The client checks its peer just as the endpoint does, before it sends anything.
    if (fd < 0 || !unixsocket::connectTo(fd, serviceEndpoint(serviceText)) || !frames::connectedPeerIsAllowed(fd)) {
        if (fd >= 0)
            ::close(fd);
        setError(id, DMLERR_NO_CONV_ESTABLISHED);
        return nullptr;
    }
    auto* conversation = new Conversation{fd, id, 0};
    // The fields must stay in the order in which serve and serveConnect read them: process id,
    // instance id, service, topic.
    std::string body;
    putU32(body, std::uint32_t(::getpid()));
    putU32(body, id);
    putText(body, serviceText);
    putText(body, topicText);
    std::uint32_t accepted = 0;
    // No answer in time, a broken connection and a refusal all end the same way. The conversation
    // is not yet in the set, so deleting it here is enough.
    if (!request(*conversation, kConnect, body, kConnectReply, kConnectTimeoutMs, accepted) || !accepted) {
        ::close(fd);
        delete conversation;
        setError(id, DMLERR_NO_CONV_ESTABLISHED);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(g_conversationsMutex);
    g_conversations.insert(conversation);
    return reinterpret_cast<HCONV>(conversation);
}

// Closing the socket is the whole message to the server: its endpoint reads the end of the stream
// and queues the Closed event that leads to XTYP_DISCONNECT.
BOOL DdeDisconnect(HCONV handle)
{
    Conversation* conversation = findConversation(handle);
    if (!conversation)
        return FALSE;
    {
        std::lock_guard<std::mutex> lock(g_conversationsMutex);
        g_conversations.erase(conversation);
    }
    ::close(conversation->fd);
    delete conversation;
    return TRUE;
}

HDDEDATA DdeClientTransaction(const BYTE* data, DWORD size, HCONV handle, HSZ item, UINT format, UINT type,
                              DWORD timeout, DWORD* result)
{
    if (result)
        *result = 0;
    std::string bytes;
    // With this size the data argument is a data handle instead of a byte pointer. The call
    // consumes it: the bytes are copied and the handle is freed even if the conversation turns out
    // to be unknown.
    if (size == 0xFFFFFFFF) {
        auto handleIn = reinterpret_cast<HDDEDATA>(const_cast<BYTE*>(data));
        if (DataBlock* block = dataBlock(handleIn))
            bytes = block->bytes;
        DdeFreeDataHandle(handleIn);
    } else if (data && size) {
        bytes.assign(reinterpret_cast<const char*>(data), size);
    }
    Conversation* conversation = findConversation(handle);
    if (!conversation)
        return nullptr;
    const DWORD id = conversation->instance;
    if ((type != XTYP_EXECUTE && type != XTYP_POKE) || timeout == TIMEOUT_ASYNC) {
        setError(id, DMLERR_INVALIDPARAMETER);
        return nullptr;
    }
    std::string body;
    if (type == XTYP_POKE) {
        // An unknown or null item handle is sent as an empty text. Format, item and data must keep
        // the order that serveTransaction reads.
        std::u16string itemText;
        stringText(item, itemText);
        putU32(body, format);
        putText(body, itemText);
    }
    body += bytes;
    std::uint32_t flags = 0;
    if (!request(*conversation, type == XTYP_POKE ? kPoke : kExecute, body, kFlagsReply, timeout, flags)) {
        setError(id, type == XTYP_POKE ? DMLERR_POKEACKTIMEOUT : DMLERR_EXECACKTIMEOUT);
        return nullptr;
    }
    // Stored before the acknowledgement is checked, so the caller can see the flags of a refused
    // transaction too.
    if (result)
        *result = flags;
    if (!(flags & DDE_FACK)) {
        setError(id, DMLERR_NOTPROCESSED);
        return nullptr;
    }
    // The flags themselves, non-null because DDE_FACK is set; this is no data handle and needs no
    // freeing.
    return reinterpret_cast<HDDEDATA>(std::uintptr_t(flags));
}

}  // namespace w32
