#pragma once
// kyWeb: one web address, opened in the user's browser or read over HTTP.
// kyWinWeb reads through the WinINet calls; each object belongs to one
// thread at a time and objects share nothing, so worker threads may
// download while the interface thread opens pages.
#include "foundation/strings/cstring.h"
#include "foundation/strings/istring.h"
#include "platform/os/internet.h"

class kyWeb {
public:
    virtual ~kyWeb() = default;
    virtual bool openInBrowser() = 0;
    // The whole body, bytes as they came (NUL bytes included); false when
    // the address cannot be opened or the body is empty.
    virtual bool readAll(kyString::CString& text) = 0;
    virtual bool open(const kyString::IString& url) = 0;
    virtual void close() = 0;
    // Bytes read at offset, or -1 when not open or the offset is outside
    // the body.
    virtual int readAt(int offset, void* buffer, int count) = 0;
    virtual int contentLength() { return m_contentLength; }
    // Bounds of the opens that follow, in milliseconds; 0 keeps the
    // platform's default.
    void setTimeouts(unsigned connectMs, unsigned transferMs)
    {
        m_connectTimeoutMs = connectMs;
        m_transferTimeoutMs = transferMs;
    }

    // A new kyWinWeb for the address; the caller owns it.
    static kyWeb* create(const kyString::IString& url);

    const kyString::IString& url() const { return m_url; }

protected:
    explicit kyWeb(const kyString::IString& url) : m_url(url) {}

    kyString::IString m_url;
    int m_contentLength = 0;
    unsigned m_connectTimeoutMs = 0;
    unsigned m_transferTimeoutMs = 0;
};

class kyWinWeb : public kyWeb {
public:
    explicit kyWinWeb(const kyString::IString& url) : kyWeb(url) {}
    ~kyWinWeb() override;
    kyWinWeb(const kyWinWeb&) = delete;
    kyWinWeb& operator=(const kyWinWeb&) = delete;

    bool openInBrowser() override;
    bool readAll(kyString::CString& text) override;
    bool open(const kyString::IString& url) override;
    void close() override;
    int readAt(int offset, void* buffer, int count) override;

private:
    w32::HINTERNET m_session = nullptr;
    w32::HINTERNET m_file = nullptr;
};
