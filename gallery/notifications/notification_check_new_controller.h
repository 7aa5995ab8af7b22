#pragma once
// ZnNotificationCheckNewController: one fetch of the feed, parsed into the
// content handler; feedParsed is emitted (on the fetching thread) when a
// body came and was parsed, whatever the parser thought of it. The request
// is bounded in time and the body in size: a feed that takes too long or is
// larger than the cap counts as no answer.
#include "foundation/core/callback_signal.h"
#include "foundation/core/reference_count.h"
#include "foundation/strings/istring.h"
#include "gallery/notifications/notification_content_handler.h"

namespace kyString {
class CString;
}

// Parses a feed's body (in the locale's encoding) into the handler; false
// when no reader could be made. Parser diagnostics go to standard output.
bool parseNotificationFeed(const kyString::CString& body, ZnNotificationContentHandler& content);

class ZnNotificationCheckNewController : public ky::ReferenceCount {
public:
    static constexpr unsigned kConnectTimeoutMs = 10000;
    static constexpr unsigned kTransferTimeoutMs = 20000;
    static constexpr unsigned kMaxFeedBytes = 1u << 20;

    // The handler is not owned.
    explicit ZnNotificationCheckNewController(ZnNotificationContentHandler& content) : m_content(content) {}

    // The feed's address comes from the thread that starts the check: it
    // reads preferences, which only that thread may touch.
    virtual void run(const kyString::IString& url);
    kyRTB::Signal& feedParsed() { return m_feedParsed; }

private:
    kyRTB::Signal m_feedParsed;
    ZnNotificationContentHandler& m_content;
};
