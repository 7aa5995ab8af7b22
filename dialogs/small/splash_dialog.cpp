#include "dialogs/small/splash_dialog.h"

#include "foundation/log/log_channels.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

const int kTemplate = 5100;
const int kPicture = 1000;
const int kNextButton = 1001;
const char* const kLogChannel = "Splash";

bool isFolder(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

ZnSplashController*& ZnSplashController::currentSlot()
{
    static ZnSplashController* controller = nullptr;
    return controller;
}

ZnSplashController* ZnSplashController::current() { return currentSlot(); }

kyString::IString ZnSplashController::pictureNameFor(int kind)
{
    return kind == kWelcomePage ? kyString::IString(u"QMBsplash.png") : kyString::IString();
}

void ZnSplashController::showCurrentPage()
{
    if (m_currentPage < m_pages.size()) {
        const int kind = m_pages[m_currentPage];
        showPage(kind, pictureNameFor(kind));
    }
}

void ZnSplashController::nextPage()
{
    ++m_currentPage;
    if (m_currentPage >= m_pages.size())
        close();
    else
        showCurrentPage();
}

kyString::IString ZnSplashController::welcomeTitle() const
{
    const kyString::IString format =
        kyResourceManager::createInstance()->localizedString(kyString::IString(u"Welcome to %S"));
    kyString::IString title;
    title.format(format.c_str(), m_settings.productName.c_str());
    return title;
}

ZnWin32SplashDialog::~ZnWin32SplashDialog()
{
    for (Gdiplus::Image* image : m_pageImages)
        delete image;
}

Gdiplus::Image* ZnWin32SplashDialog::loadInstalledPicture() const
{
    const ZnSplashSettings& settings = m_controller.settings();
    std::string folder = std::string(settings.programFolder.asUTF8()) + "/Help/";
    char language[16];
    std::snprintf(language, sizeof language, "Help%04X", settings.languageId & 0xFFFFu);
    // Without the language's folder the help folder's own "Help" is used.
    folder += isFolder(folder + language) ? language : "Help";
    const std::string path = folder + "/QMBsplash.png";
    if (!isFile(path))
        return nullptr;
    auto image = std::make_unique<Gdiplus::Image>(kyString::IString(path.c_str(), kyString::UTF8Encoding).c_str());
    if (image->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    return image.release();
}

bool ZnWin32SplashDialog::showPage(int kind, const kyString::IString& pictureName)
{
    if (kind < 0 || kind > ZnSplashController::kWelcomePage)
        return false;
    Gdiplus::Image*& cached = m_pageImages[kind];
    if (!cached && kind == ZnSplashController::kWelcomePage)
        cached = loadInstalledPicture();
    if (!cached && pictureName.length() > 0)
        cached = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance())
                     ->loadGdiplusImage(pictureName.c_str());
    m_currentImage = cached;
    if (m_hwnd)
        w32::InvalidateRect(item(kPicture), nullptr, w32::TRUE);
    return true;
}

void ZnWin32SplashDialog::fitToImage()
{
    const int width = m_currentImage ? static_cast<int>(m_currentImage->GetWidth()) : 0;
    const int height = m_currentImage ? static_cast<int>(m_currentImage->GetHeight()) : 0;
    setClientSizeCentred(width, height);
    w32::MoveWindow(item(kPicture), 0, 0, width, height, w32::TRUE);
    showItem(kNextButton, true);
}

int ZnWin32SplashDialog::onInitDialog()
{
    setTitle(m_controller.welcomeTitle().c_str());
    m_controller.showCurrentPage();
    fitToImage();
    if (!w32::SetTimer(m_hwnd, kTimer, kFirstPageMilliseconds, nullptr))
        m_controller.nextPage();
    return 1;
}

int ZnWin32SplashDialog::onDrawItem(w32::DRAWITEMSTRUCT* drawn)
{
    if (static_cast<int>(drawn->CtlID) != kPicture)
        return 0;
    if (m_currentImage)
        drawImageCentred(drawn, m_currentImage);
    return 1;
}

int ZnWin32SplashDialog::onCommand(int, int controlId)
{
    // Enter and Escape arrive as other ids and are left alone.
    if (controlId != kNextButton)
        return 0;
    m_controller.nextPage();
    return 1;
}

int ZnWin32SplashDialog::onTimer(w32::WPARAM timerId)
{
    w32::KillTimer(m_hwnd, timerId);
    m_controller.nextPage();
    return 1;
}

bool ZnWinSplashController::showPage(int kind, const kyString::IString& pictureName)
{
    return m_dialog.showPage(kind, pictureName);
}

bool ZnWinSplashController::run(w32::HWND owner)
{
    const w32::INT_PTR result = m_dialog.runModal(w32::MAKEINTRESOURCEW(kTemplate), owner);
    if (result == -1) {
        kyLog::printf(kLogChannel, "The splash window (dialog %d) could not be made\n", kTemplate);
        return false;
    }
    return result != 0;
}

void ZnWinSplashController::close() { w32::EndDialog(m_dialog.hwnd(), w32::IDOK); }

int runSplash(w32::HWND owner, const std::vector<int>& pages, const ZnSplashSettings& settings)
{
    auto controller = std::make_unique<ZnWinSplashController>(pages, settings);
    ZnSplashController::currentSlot() = controller.get();
    const bool ran = controller->run(owner);
    ZnSplashController::currentSlot() = nullptr;
    return ran ? 1 : 0;
}
