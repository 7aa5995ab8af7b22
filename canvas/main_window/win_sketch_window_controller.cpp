/*
 * Carries out the window flows' requests with Win32 windows, message boxes and file dialogs. The
 * controller is built with its canvas view controller and, when a maker is given, a frame;
 * createWindow then makes the frame's window and attaches the canvas to it, so it has to succeed
 * before anything uses the frame's handle. Calls that need the frame test for it first, and the
 * dialogs run without an owner when there is none. The four file dialogs share one helper and
 * differ only in filter, folder, name, extension and title.
 */
#include "canvas/main_window/win_sketch_window_controller.h"

#include "canvas/document/sketch_document.h"
#include "canvas/main_window/flow_support.h"
#include "canvas/window/win_sketch_view_controller.h"
#include "foundation/files/filename.h"
#include "platform/w32/w32.h"
#include "services/shell/message_box.h"
#include "services/shell/win_file_dialog.h"
#include "windows/dialog/win32_dialog.h"

#include <locale.h>
#include <clocale>
#include <new>

using namespace main_window_flow;

namespace {

// Modality flags the window layer does not name: the question stays on top
// of every window of the task.
constexpr w32::UINT kTaskModal = 0x00002000;
constexpr w32::UINT kTopmost = 0x00040000;

// Each entry is a description and its patterns, split by a bar, and a double bar ends the list. A
// pattern list for several types is joined by semicolons.
const char16_t* const kImageOpenFilter =
    u"Image Files|*.tif;*.tiff;*.psd;*.psb;*.gld;*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.iff;*.qmp;*.wac;*.wpi|All Files "
    u"(*.*)|*.*||";
const char16_t* const kImageSaveFilter =
    u"TIFF (*.tif)|*.tif;*.tiff|PSD (*.psd)|*.psd|PNG (*.png)|*.png|JPEG "
    u"(*.jpg)|*.jpg;*.jpeg|BMP (*.bmp)|*.bmp|GIF (*.gif)|*.gif|GLD (*.gld)|*.gld||";

// The user's number convention on this thread only, for the lifetime of the
// scope: other threads keep parsing numbers in the "C" convention.
class UserNumberLocale {
public:
    // An empty locale name asks for the user's own settings, and the mask limits the change to
    // number formatting. If newlocale fails, m_user is null and the scope changes nothing.
    UserNumberLocale() : m_user(newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr)))
    {
        if (m_user)
            m_previous = uselocale(m_user);
    }
    ~UserNumberLocale()
    {
        if (!m_user)
            return;
        // The thread has to leave the locale before it is freed, because freeing one still in use
        // is undefined.
        uselocale(m_previous);
        freelocale(m_user);
    }
    // A copy would restore and free the same locale a second time.
    UserNumberLocale(const UserNumberLocale&) = delete;
    UserNumberLocale& operator=(const UserNumberLocale&) = delete;

private:
    locale_t m_user;
    locale_t m_previous = LC_GLOBAL_LOCALE;
};

// Returns true only when the user accepts; on a cancel `path` keeps whatever the caller had in it.
bool runFileDialog(w32::HWND owner, bool open, const kyString::IString& filter, const kyString::IString& folder,
                   const kyString::IString& name, const kyString::IString& extension, const kyString::IString& title,
                   kyString::IString& path)
{
    // Held to the end of the function, so it spans the whole run of the dialog.
    ZnModelessDialogsDisabled disabled;
    kyWinFileDialog dialog(owner);
    dialog.setFilter(filter);
    dialog.setInitialFolder(folder);
    dialog.setFileName(name);
    // An empty extension or title means the caller has no wish, and the dialog's own default
    // stands.
    if (!extension.isEmpty())
        dialog.setDefaultExtension(extension);
    if (!title.isEmpty())
        dialog.setTitle(title);
    if (!dialog.run(open))
        return false;
    path = dialog.fileName();
    return true;
}

}  // namespace

// The maker is handed this controller while its constructor is still running: the base and the
// canvas view controller exist, but window() is null until the maker returns. An empty maker
// leaves the controller without a frame, and createWindow then fails.
ZnWinSketchWindowController::ZnWinSketchWindowController(const FrameMaker& makeFrame)
    : ZnSketchWindowController(std::make_unique<ZnWinSketchViewController>())
{
    if (makeFrame)
        m_window = makeFrame(*this);
}

ZnWinSketchWindowController::~ZnWinSketchWindowController()
{
    // The frame goes first; the canvas window inside it goes with the view
    // controller in the base.
    m_window.reset();
}

ZnWinSketchViewController* ZnWinSketchWindowController::canvas() const
{
    // The cast holds because the constructor gives the base a ZnWinSketchViewController; a view
    // controller of another type there would make it invalid.
    return static_cast<ZnWinSketchViewController*>(viewController());
}

void ZnWinSketchWindowController::setTestWindowSize(int width, int height)
{
    m_testWidth = width;
    m_testHeight = height;
}

bool ZnWinSketchWindowController::createWindow()
{
    if (!m_window)
        return false;
    // Both sides must be positive for the test size to count. A RECT holds edges, not a size, but
    // at the origin they agree: 800 by 600 gives right 800 and bottom 600. The frame reads these
    // fields in create, so they are set before it.
    if (m_testWidth > 0 && m_testHeight > 0) {
        m_window->initialRect = w32::RECT{0, 0, m_testWidth, m_testHeight};
        m_window->useInitialRect = true;
        m_window->openNormal = true;
    }
    if (!m_window->create())
        return false;
    // The canvas needs the frame's handle, so this can only follow create. The frame is told of
    // the canvas only once attaching has worked.
    if (!canvas()->attachToWindow(m_window->handle()))
        return false;
    m_window->canvasAttached();
    return true;
}

bool ZnWinSketchWindowController::showWindow() { return m_window && m_window->restoreAndShow(); }

void ZnWinSketchWindowController::requestClose()
{
    // Posted rather than sent, so this returns at once and the close is handled later from the
    // message loop, after the caller has finished.
    if (m_window)
        w32::PostMessageW(m_window->handle(), w32::WM_CLOSE, 0, 0);
}

int ZnWinSketchWindowController::askSaveChanges(int kind)
{
    const kyString::IString text = kind == kSnapshotKind
                                       ? localized(
                                             u"A screen capture image is being opened. Do you want to save changes to "
                                             u"the current document before closing?")
                                       : localized(u"Do you want to save changes to this document before closing?");
    const kyString::IString caption = localized(u"Varnholt Quillmarch Brisk");
    // The box has no owner window, so the flags alone keep it in front and modal.
    switch (w32::MessageBoxW(nullptr, text.c_str(), caption.c_str(),
                             kTopmost | kTaskModal | w32::MB_ICONWARNING | w32::MB_YESNOCANCEL)) {
    case w32::IDYES:
        return kAnswerSave;
    case w32::IDNO:
        return kAnswerDiscard;
    // Cancel, Escape and a box that could not be shown all land here, so changes are discarded
    // only on an explicit No.
    default:
        return kAnswerCancel;
    }
}

bool ZnWinSketchWindowController::setFullScreen(bool on) { return m_window && m_window->setFullScreen(on); }

void ZnWinSketchWindowController::updateTitle()
{
    if (!m_window)
        return;
    ZnSketchDocument* shown = document();
    // With no document, or a path that yields no file name, the title falls back to Untitled.
    kyString::IString name = shown ? kyOS::Filename(shown->path()).fileName() : kyString::IString();
    if (name.isEmpty())
        name = localized(u"Untitled");
    const kyString::IString caption = localized(u"Varnholt Quillmarch Brisk");
    // The zoom is a factor, so 0.125 is shown as 12.5%, or as 12,5% where the user's decimal sign
    // is a comma.
    const double percent = double(titleZoom()) * 100.0;
    kyString::IString title;
    {
        // The inner block keeps the number locale to the formatting alone; it is restored before
        // the window call.
        UserNumberLocale numbers;
        if (shown && shown->isReadOnly()) {
            // Appending does not format, so the doubled percent sign survives until title.format
            // turns it into one.
            kyString::IString format(u"%S - %S ");
            format.append(localized(u"[Read Only]"));
            format.append(u" @ %.1f%%");
            title.format(format.c_str(), caption.c_str(), name.c_str(), percent);
        } else {
            title.format(u"%S - %S @ %.1f%%", caption.c_str(), name.c_str(), percent);
        }
    }
    w32::SetWindowTextW(m_window->handle(), title.c_str());
}

kyString::IString ZnWinSketchWindowController::titleText() const
{
    if (!m_window)
        return kyString::IString();
    // Titles longer than 1023 characters are cut to leave room for the terminator. An empty title
    // and a failed call both return 0 and give an empty string.
    char16_t text[1024] = {};
    const int length = w32::GetWindowTextW(m_window->handle(), text, 1024);
    return kyString::IString(text, unsigned(length > 0 ? length : 0));
}

bool ZnWinSketchWindowController::chooseRecordingToOpen(kyString::IString& path)
{
    return runFileDialog(
        m_window ? m_window->handle() : nullptr, true,
        localized(u"Recording Files|*.zip;*.xml|ZIP Files (*.zip)|*.zip|XML Files (*.xml)|*.xml|All Files (*.*)|*.*||"),
        kyString::IString(), kyString::IString(), kyString::IString(), kyString::IString(), path);
}

bool ZnWinSketchWindowController::chooseRecordingToSave(kyString::IString& path)
{
    // A name typed without an extension is saved as zip.
    return runFileDialog(m_window ? m_window->handle() : nullptr, false,
                         localized(u"ZIP Files (*.zip)|*.zip|XML Files (*.xml)|*.xml||"), kyString::IString(),
                         kyString::IString(), kyString::IString(u"zip"), kyString::IString(), path);
}

bool ZnWinSketchWindowController::runOpenDialog(const kyString::IString& folder, kyString::IString& path,
                                                const kyString::IString& title)
{
    return runFileDialog(m_window ? m_window->handle() : nullptr, true, localized(kImageOpenFilter), folder,
                         kyString::IString(), kyString::IString(), title, path);
}

bool ZnWinSketchWindowController::runSaveDialog(const kyString::IString& folder, const kyString::IString& name,
                                                kyString::IString& path, bool asCopy)
{
    // The suggested name's own type is kept, so sketch.png defaults to png; a name without one
    // defaults to tif, the first type in the save filter.
    kyString::IString extension = kyOS::Filename(name).extension();
    if (extension.isEmpty())
        extension = u"tif";
    return runFileDialog(m_window ? m_window->handle() : nullptr, false, localized(kImageSaveFilter), folder, name,
                         extension, asCopy ? localized(u"Save a Copy As") : kyString::IString(), path);
}

int ZnWinSketchWindowController::showMessage(const kyString::IString& text, const kyString::IString& detail, int icon,
                                             int buttons, int defaultAnswer)
{
    return showMessageBox(text, detail, icon, buttons, defaultAnswer, kyString::IString());
}

bool ZnWinSketchWindowController::zoomAtScreenPoint(int x, int y, int steps)
{
    // The base gets the first chance, with the untouched screen coordinates. Only when it declines
    // is the point converted, in place, to the canvas's client coordinates and zoomed there.
    if (ZnSketchWindowController::zoomAtScreenPoint(x, y, steps))
        return true;
    float viewX = float(x), viewY = float(y);
    canvas()->screenToClient(&viewX, &viewY);
    canvas()->zoomBySteps(viewX, viewY, steps);
    return true;
}

void ZnWinSketchWindowController::canvasOriginOnScreen(float& x, float& y) const
{
    // The canvas's client corner (0, 0) is mapped to the screen, so borders and caption are not
    // counted.
    w32::POINT origin{0, 0};
    w32::ClientToScreen(canvas()->window().handle(), &origin);
    x = float(origin.x);
    y = float(origin.y);
}

void ZnWinSketchWindowController::setFrame(int x, int y, int width, int height)
{
    if (m_window)
        m_window->setFrame(x, y, width, height);
    canvas()->window().setFrame(x, y, width, height);
}

void ZnWinSketchWindowController::frame(int& x, int& y, int& width, int& height) const
{
    // Zeroed first so that the caller never sees unset values. The rectangle read is the canvas
    // window's, not the frame's.
    x = y = width = height = 0;
    canvas()->window().getFrame(x, y, width, height);
}

void ZnWinSketchWindowController::setOpacity(float value)
{
    if (m_window)
        m_window->setOpacity(value);
    canvas()->window().setOpacity(value);
}

float ZnWinSketchWindowController::opacity() const { return canvas()->window().opacity(); }

ZnWinSketchWindowController* createSketchWindowController(const ZnWinSketchWindowController::FrameMaker& makeFrame)
{
    // The caller owns the result. With nothrow, a failed allocation of the controller itself gives
    // null instead of an exception.
    return new (std::nothrow) ZnWinSketchWindowController(makeFrame);
}
