#include "app/shell/send_mail_format.h"

#include "dialogs/small/send_mail_options_dialog.h"

namespace {

class MailSketch : public ZnSendMailSketch {
public:
    explicit MailSketch(ZnMailDocument& document) : m_document(document) {}
    kyString::IString filePath() const override { return m_document.filePath(); }
    bool isModified() const override { return m_document.isModified(); }
    bool saveCopyTo(const kyString::IString& path) override { return m_document.saveCopyTo(path); }

private:
    ZnMailDocument& m_document;
};

class FormatOptions : public ZnSendMailOptions {
public:
    FormatOptions(ZnMailDocument& document, w32::HWND owner)
        : m_sketch(document), m_controller(newSendMailOptionsController(owner, &m_sketch))
    {}
    bool run() override { return m_controller->run(); }
    kyString::IString extension() const override { return m_controller->format; }
    kyString::IString savedPath() const override
    {
        kyString::IString path;
        m_controller->cachedFile(path);
        return path;
    }

private:
    MailSketch m_sketch;
    std::unique_ptr<ZnSendMailOptionsController> m_controller;
};

}  // namespace

std::unique_ptr<ZnSendMailOptions> makeSendMailFormatOptions()
{
    ZnShellHost& host = ZnShellHost::installed();
    if (!host.document)
        return nullptr;
    return std::make_unique<FormatOptions>(*host.document, host.mainWindow);
}
