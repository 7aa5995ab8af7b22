#pragma once
// Where downloaded announcements live: the "Notification" folder beside the
// user preferences file holds, for announcement N, its archive "_N" and its
// unpacked folder "N" with the page named after the archive's address.
#include "foundation/strings/istring.h"
#include "services/values/date.h"

// The folder of the user preferences file; set once at start-up (tests set
// their own). Until it is set every path below is empty.
void setNotificationPreferencesFolder(const kyString::IString& folder);
kyString::IString notificationFolder();
kyString::IString notificationFolderFor(int id);
kyString::IString notificationZipPathFor(int id);
// The page: the last segment of the address ('/' or '\' ends a segment, so
// the page stays inside its folder) cut before its first ".", then ".html".
kyString::IString notificationPagePathFor(int id, const kyString::IString& zipUrl);

// "YYYY-MM-DD hh:mm:ss"; a part that is no number counts 0.
kyDate parseNotificationTime(const kyString::IString& text);
