#include "gallery/notifications/notification_check_new_controller.h"

#include "gallery/notifications/notification_query.h"
#include "services/shell/web.h"

#include <memory>

void ZnNotificationCheckNewController::run()
{
    const kyString::IString url = buildNotificationQuery();
    std::unique_ptr<kyWeb> web(kyWeb::create(url));
    if (!web)
        return;
    web->setTimeouts(kConnectTimeoutMs, kTransferTimeoutMs);
    kyString::CString body;
    if (!web->readAll(body) || body.length() == 0 || body.length() > kMaxFeedBytes)
        return;
    std::unique_ptr<kyXML::SAXXMLReader> reader(kyXML::createReader());
    if (!reader)
        return;
    kyXML::SAXErrorHandler errors;
    reader->errorHandler = &errors;
    reader->contentHandler = &m_content;
    reader->parseString(kyString::IString(body, kyString::LocaleEncoding));
    reader->contentHandler = nullptr;
    m_feedParsed.emit();
}
