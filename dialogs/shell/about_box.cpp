/*
 * Fills a modal dialog from the facts it is given and lets one controller at a time be reached
 * through a file-wide pointer. showAboutBox sets that pointer before the dialog runs and clears it
 * afterwards. Both ways of closing, the OK button and the window's own close, go through the
 * pointer to the controller, which ends the modal loop. The handlers therefore depend on the
 * pointer being set before run.
 */
#include "dialogs/shell/about_box.h"

#include "brushes/library/localized_text.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"

#include <cstdint>
#include <cstdlib>

namespace {

const int kTemplate = 6000;
const int kNameAndVersion = 6001;
const int kBanner = 6002;
const int kCopyright = 6003;
const int kBuild = 6004;
const int kSubset = 6006;
const int kProductInformation = 6007;
const std::uint32_t kAccessViolation = 0xC0000005u;

// Not owned: it points to a controller on the stack of showAboutBox.
ZnWinAboutBoxController* s_current = nullptr;

// Null both when there is no manager and when it is of another class, so callers need a single
// check.
kyWinResourceManager* winResources() { return dynamic_cast<kyWinResourceManager*>(kyResourceManager::instance()); }

const kyString::IString& copyrightText()
{
    // Loaded on the first call and kept for the life of the process, even if that call found no
    // manager and got an empty text.
    static const kyString::IString text = [] {
        kyResourceManager* resources = kyResourceManager::instance();
        return resources ? resources->loadText(u"CopyrightTandem.txt") : kyString::IString();
    }();
    return text;
}

kyString::IString formatted(const char16_t* english, const kyString::IString& a, const kyString::IString& b)
{
    // The translated text serves as the pattern, so a translation has to keep both %S places in
    // the same order.
    kyString::IString pattern = localizedText(english);
    kyString::IString text;
    text.format(pattern.c_str(), a.c_str(), b.c_str());
    return text;
}

}  // namespace

ZnWin32AboutBoxDialog::ZnWin32AboutBoxDialog(const ZnAboutBoxFacts& facts) : m_facts(facts)
{
    if (kyWinResourceManager* resources = winResources())
        m_banner = resources->loadGdiplusImage(u"aboutBannerPlenum.png");
}

// The dialog owns the bitmap; if none was loaded the pointer is null and deleting it does nothing.
ZnWin32AboutBoxDialog::~ZnWin32AboutBoxDialog() { delete m_banner; }

int ZnWin32AboutBoxDialog::onInitDialog()
{
    const kyString::IString& product = m_facts.productName;
    kyString::IString title;
    title.format(localizedText(u"About %S").c_str(), product.c_str());
    setTitle(title.c_str());
    // At most ten characters of the product name are used: a name of 14 is cut to 10, one of 6 is
    // taken whole.
    setItemText(kSubset, formatted(u"This product is a subset of %S\u00ae %S\u00ae Plenum.", m_facts.companyName,
                                   kyString::IString(product.c_str(), product.length() < 10 ? product.length() : 10))
                             .c_str());
    setItemText(kBuild, formatted(u"%S (Build %S)", m_facts.buildDate, m_facts.buildNumber).c_str());
    setItemText(kCopyright, copyrightText().c_str());
    setItemText(kNameAndVersion, formatted(u"%S - %S", product, m_facts.version).c_str());
    showItem(kProductInformation, true);
    return 1;
}

int ZnWin32AboutBoxDialog::onCommand(int, int controlId)
{
    if (controlId != w32::IDOK)
        return 0;
    if (ZnWinAboutBoxController* controller = ZnWinAboutBoxController::current())
        controller->close();
    return 1;
}

int ZnWin32AboutBoxDialog::onClose()
{
    if (ZnWinAboutBoxController* controller = ZnWinAboutBoxController::current())
        controller->close();
    return 1;
}

int ZnWin32AboutBoxDialog::onDrawItem(w32::DRAWITEMSTRUCT* item)
{
    if (item->CtlID != kBanner || !m_banner)
        return 0;
    drawImageCentred(item, m_banner);
    return 1;
}

ZnWinAboutBoxController* ZnWinAboutBoxController::current() { return s_current; }

bool ZnWinAboutBoxController::run(w32::HWND parent)
{
    // close() ends the dialog with IDOK, which is not zero, so a box closed that way yields true.
    return m_dialog.runModal(w32::MAKEINTRESOURCEW(kTemplate), parent) != 0;
}

void ZnWinAboutBoxController::close() { w32::EndDialog(m_dialog.hwnd(), w32::IDOK); }

void ZnWinAboutBoxController::setEnabled(bool enabled)
{
    w32::HWND window = m_dialog.hwnd();
    // Without a window there is nothing to enable or bring forward.
    if (!window)
        return;
    w32::EnableWindow(window, enabled);
    if (enabled)
        w32::SetForegroundWindow(window);
}

void showAboutBox(w32::HWND parent, const ZnAboutBoxFacts& facts)
{
    {
        // The inner block destroys the controller, and with it the dialog and its banner, before
        // the exception below can be thrown.
        ZnWinAboutBoxController controller(facts);
        s_current = &controller;
        controller.run(parent);
        s_current = nullptr;
    }
    // Lets the crash reporter be tried on a machine: nothing catches this.
    if (std::getenv("QMP_DRX_TEST"))
        throw kAccessViolation;
}
