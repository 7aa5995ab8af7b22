#pragma once
// The mail manager's format question answered by the send-mail format
// dialog, over the host's document and main window.
#include "app/shell/shell_host.h"

#include <memory>

// Null without a document.
std::unique_ptr<ZnSendMailOptions> makeSendMailFormatOptions();
