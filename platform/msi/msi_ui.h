#pragma once
// The user-interface settings of the process and the messages an
// installation sends to the external handler.
#include "platform/msi/msi_api.h"

#include <string>

namespace msi {

// 1 IDOK when no handler takes the kind; the handler's answer otherwise.
int sendMessage(MSIUINT kind, const std::string& text);

}  // namespace msi
