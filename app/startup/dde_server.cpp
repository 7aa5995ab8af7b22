/*
 * Answers DDE conversations opened with the running instance and turns each accepted request into
 * a message for the main window. onExecute() and onPoke() check the received data and copy what
 * they need, because the data belongs to the conversation; post() then sends the copy to the
 * window or keeps it in the single pending slot. The hold count, the target window and that slot
 * are shared by post(), hold() and refusesForNow(), which together decide whether a request goes
 * out, waits or is refused. A copy belongs to the caller again whenever post() returns false.
 */
#include "app/startup/dde_server.h"

#include "app/startup/dib_block.h"
#include "app/startup/single_instance_names.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/core/process.h"
#include "platform/w32/input/input.h"
#include "platform/w32/input/message_queue.h"
#include "platform/w32/window/windows.h"

#include <cstring>

namespace {

const kyString::IString kOpenCommand(u"[open(");

// The text between the first two double quotes of the command; false when
// they are missing or the path is empty or too long.
bool quotedPath(const kyString::IString& command, kyString::IString& path)
{
    // In [open("/a.png")] the quotes are at 6 and 13, so the path starts at 7 and has 13 - 6 - 1 =
    // 6 characters.
    const unsigned open = command.find(u'"');
    if (open == kyString::IString::npos)
        return false;
    const unsigned close = command.find(u'"', open + 1);
    if (close == kyString::IString::npos || close == open + 1 || close - open - 1 > ZnDDEServer::kLongestPath)
        return false;
    path = command.substring(open + 1, close - open - 1);
    return true;
}

// The execute data as text, up to its first terminator.
kyString::IString commandText(const w32::BYTE* bytes, w32::DWORD size)
{
    const unsigned units = size / 2;
    std::u16string text(units, u'\0');
    // Copied because the bytes need not be aligned for 16-bit units. An odd last byte is dropped:
    // 7 bytes give 3 units.
    std::memcpy(&text[0], bytes, units * 2);
    const std::size_t end = text.find(u'\0');
    return kyString::IString(text.c_str(), static_cast<unsigned>(end == std::u16string::npos ? units : end));
}

}  // namespace

ZnDDEServer::~ZnDDEServer()
{
    // The instance is released while this object is still whole: callbacks
    // that arrive until then call its overrides.
    uninitialize();
    // A request that never reached a window is still owned here. With an empty slot the message is
    // 0, which discard() ignores.
    discard(m_pendingMessage, m_pendingLParam);
    m_pendingMessage = 0;
}

w32::DWORD ZnDDEServer::initializeFlags() { return kyBaseDDEServer::initializeFlags() | w32::CBF_SKIP_DISCONNECTS; }

bool ZnDDEServer::isBusy() { return m_target && w32::IsWindow(m_target) && !w32::IsWindowEnabled(m_target); }

bool ZnDDEServer::onInitialize()
{
    // Two separate calls, so the second name is registered even when the first one fails.
    const bool first = registerService(kInstanceService);
    const bool second = registerService(kInstancePlenumService);
    return first && second;
}

bool ZnDDEServer::onConnect(w32::HSZ topic, w32::HSZ service, void* context, bool sameInstance)
{
    if (compareStringHandle(topic, kSystemTopic) == 0) {
        bringWindowForward();
        return true;
    }
    if (compareStringHandle(topic, kSnapshotTopic) == 0)
        return true;
    return kyBaseDDEServer::onConnect(topic, service, context, sameInstance);
}

w32::DWORD ZnDDEServer::onExecute(w32::HCONV conversation, w32::HSZ topic, w32::HDDEDATA data)
{
    if (compareStringHandle(topic, kSystemTopic) != 0)
        return kyBaseDDEServer::onExecute(conversation, topic, data);
    if (refusesForNow())
        return w32::DDE_FBUSY;
    w32::DWORD size = 0;
    const w32::BYTE* bytes = w32::DdeAccessData(data, &size);
    if (!bytes)
        return 0;
    // Copied into a string first, as bytes may not be used after DdeUnaccessData().
    const kyString::IString command = commandText(bytes, size);
    w32::DdeUnaccessData(data);

    kyString::IString path;
    // The length is tested before substring() takes the prefix. Case is ignored, and so is
    // whatever follows the second quote.
    if (command.length() < kOpenCommand.length() ||
        command.substring(0, kOpenCommand.length()).compareNoCase(kOpenCommand) != 0 || !quotedPath(command, path))
        return 0;
    auto* request = new ZnOpenFileRequest{path};
    if (post(kOpenFileMessage, 0, reinterpret_cast<w32::LPARAM>(request)))
        return w32::DDE_FACK;
    delete request;
    return 0;
}

w32::DWORD ZnDDEServer::onPoke(w32::UINT format, w32::HCONV conversation, w32::HSZ topic, w32::HSZ item,
                               w32::HDDEDATA data)
{
    if (compareStringHandle(topic, kSnapshotTopic) != 0)
        return kyBaseDDEServer::onPoke(format, conversation, topic, item, data);
    if (refusesForNow())
        return w32::DDE_FBUSY;
    if (compareStringHandle(item, kImageItem) != 0 || format != kClipboardDib)
        return 0;
    w32::DWORD size = 0;
    const w32::BYTE* bytes = w32::DdeAccessData(data, &size);
    if (!bytes)
        return 0;
    // The poke carries the bitmap itself; its header decides how much of it
    // is image, and nothing beyond the received bytes is read.
    const std::uint64_t dibSize = acceptedDibSize(bytes, size);
    // A refused bitmap and a failed allocation both leave block null, so the data is released
    // below on either path before returning.
    w32::HGLOBAL block = dibSize ? w32::GlobalAlloc(w32::GMEM_MOVEABLE, static_cast<w32::SIZE_T>(dibSize)) : nullptr;
    if (block) {
        std::memcpy(w32::GlobalLock(block), bytes, static_cast<std::size_t>(dibSize));
        w32::GlobalUnlock(block);
    }
    w32::DdeUnaccessData(data);
    if (!block)
        return 0;
    if (post(kImageMessage, kClipboardDib, reinterpret_cast<w32::LPARAM>(block)))
        return w32::DDE_FACK;
    w32::GlobalFree(block);
    return 0;
}

void ZnDDEServer::bringWindowForward()
{
    if (!m_target || !w32::IsWindow(m_target))
        return;
    if (w32::IsIconic(m_target))
        w32::ShowWindow(m_target, w32::SW_RESTORE);
    w32::SetForegroundWindow(m_target);
}

void ZnDDEServer::setWindow(w32::HWND window)
{
    // The hold and its release deliver a waiting request through hold(). If the caller holds
    // already, the count goes from 2 back to 1 and the request keeps waiting.
    hold(true);
    m_target = window;
    hold(false);
}

bool ZnDDEServer::post(w32::UINT message, w32::WPARAM wParam, w32::LPARAM lParam)
{
    if (m_holdCount <= 0 && m_target)
        return w32::PostMessageW(m_target, message, wParam, lParam) != 0;
    // Only these two kinds may wait, since discard() knows how to free just them.
    if (m_pendingMessage != 0 || (message != kImageMessage && message != kOpenFileMessage))
        return false;
    m_pendingMessage = message;
    m_pendingWParam = wParam;
    m_pendingLParam = lParam;
    return true;
}

bool ZnDDEServer::hold(bool on)
{
    if (on) {
        ++m_holdCount;
    } else if (m_holdCount > 0 && --m_holdCount == 0 && m_pendingMessage != 0 && m_target) {
        if (!w32::PostMessageW(m_target, m_pendingMessage, m_pendingWParam, m_pendingLParam))
            discard(m_pendingMessage, m_pendingLParam);
        // The slot is emptied whether the window took the request or discard() freed it, so it
        // cannot be freed twice.
        m_pendingMessage = 0;
        m_pendingLParam = 0;
    }
    return m_holdCount > 0;
}

// With a bound window and no hold, a disabled window refuses; otherwise a filled slot does.
bool ZnDDEServer::refusesForNow() { return m_holdCount <= 0 && m_target ? isBusy() : m_pendingMessage != 0; }

void ZnDDEServer::discard(w32::UINT message, w32::LPARAM lParam)
{
    if (message == kOpenFileMessage)
        delete reinterpret_cast<ZnOpenFileRequest*>(lParam);
    else if (message == kImageMessage)
        w32::GlobalFree(reinterpret_cast<w32::HGLOBAL>(lParam));
}
