#pragma once
// The splash: a borderless modal window that shows one picture per page
// kind and closes itself after its pages. The first page stays four
// seconds on the program clock; Enter and Escape do not close it. The
// welcome page (kind 4) takes its picture from the installed help's folder
// for the user's language, else from the help folder, else from the
// program's resources. Main thread only.

#include "windows/dialog/win32_dialog.h"

#include <cstddef>
#include <vector>

namespace Gdiplus {
class Image;
}

// What the caller knows about the program: its name for the title, the
// folder the installed help lies under, and the user's language.
struct ZnSplashSettings {
    kyString::IString productName;
    kyString::IString programFolder;
    unsigned languageId = 0;
};

class ZnSplashController {
public:
    static constexpr int kWelcomePage = 4;

    virtual ~ZnSplashController() = default;
    ZnSplashController(const ZnSplashController&) = delete;
    ZnSplashController& operator=(const ZnSplashController&) = delete;

    // False for a kind without a picture slot.
    virtual bool showPage(int kind, const kyString::IString& pictureName) = 0;
    virtual bool run(w32::HWND owner) = 0;
    virtual void close() = 0;

    void showCurrentPage();
    // The next page, or the end of the run after the last.
    void nextPage();
    // "Welcome to" the product, translated.
    kyString::IString welcomeTitle() const;
    // The welcome page's picture; other kinds have none.
    static kyString::IString pictureNameFor(int kind);

    const ZnSplashSettings& settings() const { return m_settings; }

    static ZnSplashController* current();

protected:
    ZnSplashController(const std::vector<int>& pages, const ZnSplashSettings& settings)
        : m_pages(pages), m_settings(settings)
    {}
    static ZnSplashController*& currentSlot();
    friend int runSplash(w32::HWND owner, const std::vector<int>& pages, const ZnSplashSettings& settings);

private:
    std::vector<int> m_pages;
    std::size_t m_currentPage = 0;
    ZnSplashSettings m_settings;
};

class ZnWinSplashController;

class ZnWin32SplashDialog : public ZnWin32Dialog {
public:
    static constexpr int kTimer = 1000;
    static constexpr int kFirstPageMilliseconds = 4000;

    explicit ZnWin32SplashDialog(ZnWinSplashController& controller) : m_controller(controller) {}
    ~ZnWin32SplashDialog() override;

    bool showPage(int kind, const kyString::IString& pictureName);
    Gdiplus::Image* currentImage() const { return m_currentImage; }

    int onInitDialog() override;
    int onDrawItem(w32::DRAWITEMSTRUCT* item) override;
    int onCommand(int notification, int controlId) override;
    int onTimer(w32::WPARAM timerId) override;

private:
    // The installed help's picture for the user's language, else the help
    // folder's, or null.
    Gdiplus::Image* loadInstalledPicture() const;
    void fitToImage();

    ZnWinSplashController& m_controller;
    Gdiplus::Image* m_pageImages[ZnSplashController::kWelcomePage + 1] = {};
    Gdiplus::Image* m_currentImage = nullptr;
};

class ZnWinSplashController : public ZnSplashController {
public:
    ZnWinSplashController(const std::vector<int>& pages, const ZnSplashSettings& settings)
        : ZnSplashController(pages, settings), m_dialog(*this)
    {}

    bool showPage(int kind, const kyString::IString& pictureName) override;
    bool run(w32::HWND owner) override;
    void close() override;

    ZnWin32SplashDialog& dialog() { return m_dialog; }

private:
    ZnWin32SplashDialog m_dialog;
};

// Shows the pages over the owner; 1 when the splash ran, 0 when its window
// could not be made (which is logged on the "Splash" channel).
int runSplash(w32::HWND owner, const std::vector<int>& pages, const ZnSplashSettings& settings);
