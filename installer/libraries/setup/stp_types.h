#pragma once
// Install states and message kinds shared by the set-up manager, its
// component handlers and the pages that show them.
#include <QMetaType>

namespace STP {

enum eStatus { Unavailable = 0, NotInstalled = 1, Installing = 2, Pending = 3, Installed = 4, Failed = 5, Unknown = 6 };

// A fatal message aborts the handler that reports it.
enum eMessageType { Warning = 1, Error = 2, Fatal = 3 };

}  // namespace STP

Q_DECLARE_METATYPE(STP::eStatus)
Q_DECLARE_METATYPE(STP::eMessageType)
