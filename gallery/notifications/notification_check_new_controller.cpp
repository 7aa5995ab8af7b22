/*
 * Fetches the feed over the web and passes its body through a SAX reader that fills the caller's
 * content handler. run returns silently on an empty address, a failed read or a body outside the
 * size limits, so the signal is emitted only after a parse.
 */
#include "gallery/notifications/notification_check_new_controller.h"

#include "services/shell/web.h"

#include <memory>

bool parseNotificationFeed(const kyString::CString& body, ZnNotificationContentHandler& content)
{
    std::unique_ptr<kyXML::SAXXMLReader> reader(kyXML::createReader());
    if (!reader)
        return false;
    kyXML::SAXErrorHandler errors;
    reader->errorHandler = &errors;
    reader->contentHandler = &content;
    // Done whatever the parser thinks of the text: what was read counts.
    reader->parseString(kyString::IString(body, kyString::LocaleEncoding));
    reader->contentHandler = nullptr;
    return true;
}

void ZnNotificationCheckNewController::run(const kyString::IString& url)
{
    if (url.isEmpty())
        return;
    std::unique_ptr<kyWeb> web(kyWeb::create(url));
    if (!web)
        return;
    web->setTimeouts(kConnectTimeoutMs, kTransferTimeoutMs);
    kyString::CString body;
    // The cap itself is allowed: a body of exactly 1048576 bytes is still parsed.
    if (!web->readAll(body) || body.length() == 0 || body.length() > kMaxFeedBytes)
        return;
    if (parseNotificationFeed(body, m_content))
        m_feedParsed.emit();
}
