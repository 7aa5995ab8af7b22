#pragma once
// kyActionRecordingIO: saves the action manager's recording to a file and
// loads one into it. ".xml" files hold the document alone; ".zip" files hold
// "recording.xml" with the image files its actions refer to.
#include "foundation/strings/istring.h"

class kyActionRecordingIO {
public:
    // The most items a recording's archive may hold; its bytes are held to
    // 1 GB and the extraction limits' ratio.
    static constexpr unsigned kRecordingArchiveMaxItems = 10000;

    static kyActionRecordingIO& instance();

    // By extension, without regard to case; any other extension gives false
    // and writes nothing.
    bool saveRecording(const kyString::IString& path);
    bool loadRecording(const kyString::IString& path);

    bool saveRecordingXml(const kyString::IString& path);
    bool saveRecordingZip(const kyString::IString& path);
    // A failed load leaves the manager's recording as it was.
    bool loadRecordingXml(const kyString::IString& path);
    bool loadRecordingZip(const kyString::IString& path);

    // The reader's message of the last failed load (empty when it had none).
    const kyString::IString& lastError() const { return m_lastError; }

private:
    kyString::IString m_lastError;
};
