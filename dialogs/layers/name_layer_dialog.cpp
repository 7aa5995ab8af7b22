/*
 * Runs the Name Layer dialog directly on the caller's ZnLayerNameEdit: the two toggles write into
 * it at once and stay written after Cancel, while the typed name and the drawing are taken over on
 * OK. The pad shows either the icon, which can be drawn on, or a copy of the layer, which cannot.
 * run() holds undo suspended around the modal loop, and onInitDialog() makes the pad and the layer
 * copy before the setters that show them.
 */
#include "dialogs/layers/name_layer_dialog.h"

#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"
#include "windows/modeless/editor_controllers.h"
#include "windows/paint_windows/simple_sketch_window.h"

#include <algorithm>
#include <cstring>

using paintcore::PaintManager;

namespace {

// A picture of the program's resources drawn centred into an owner-drawn item.
void drawPicture(ZnWin32Dialog& dialog, w32::DRAWITEMSTRUCT* item, const char16_t* name)
{
    auto* resources = dynamic_cast<kyWinResourceManager*>(kyResourceManager::instance());
    if (!resources)
        return;
    std::unique_ptr<Gdiplus::Bitmap> picture(resources->loadGdiplusImage(name));
    dialog.drawImageCentred(item, picture.get());
}

}  // namespace

// A box 300 wide at x = 1915 in an area ending at 1920 moves to 1620. If the work area cannot be
// read, the full screen size stands in for it.
void keepInsideWorkArea(int& x, int& y, int width, int height)
{
    w32::RECT area{};
    if (!w32::SystemParametersInfoW(w32::SPI_GETWORKAREA, 0, &area, 0)) {
        area.right = w32::GetSystemMetrics(w32::SM_CXSCREEN);
        area.bottom = w32::GetSystemMetrics(w32::SM_CYSCREEN);
    }
    if (x + width > area.right)
        x = area.right - width;
    if (y + height > area.bottom)
        y = area.bottom - height;
}

// m_nameImage refers to the same image as the caller's icon, so the pixels that OK copies into it
// reach the caller.
ZnWin32LayerNameEditor::ZnWin32LayerNameEditor(ZnLayerNameEdit& edit, w32::HWND owner)
    : m_nameImage(edit.icon), m_edit(edit), m_owner(owner)
{}

// Defined here because the header only declares the sketch window's class, and the unique_ptr
// needs the complete type to delete it.
ZnWin32LayerNameEditor::~ZnWin32LayerNameEditor() = default;

w32::INT_PTR ZnWin32LayerNameEditor::run()
{
    PaintManager& paint = PaintManager::Instance();
    // The earlier state is kept and put back, so a suspension that was already on outlasts the
    // dialog.
    const bool wasSuspended = paint.SetUndoSuspended(true);
    const w32::INT_PTR result = runModal(w32::MAKEINTRESOURCEW(kTemplate), m_owner);
    paint.SetUndoSuspended(wasSuspended);
    return result;
}

int ZnWin32LayerNameEditor::onInitDialog()
{
    w32::RECT box{};
    windowRect(box);
    int x = m_edit.x, y = m_edit.y;
    keepInsideWorkArea(x, y, box.right - box.left, box.bottom - box.top);
    w32::SetWindowPos(m_hwnd, nullptr, x, y, 0, 0, w32::SWP_NOSIZE | w32::SWP_NOZORDER);

    // The pad comes before the setters below: setShowLayerContent() passes over a missing pad and
    // would leave it blank.
    m_sketch.reset(createSimpleSketchWindow(11, 11, 272, 132, m_hwnd));
    if (!m_layerCopy && m_nameImage) {
        auto* copy =
            new ilMBMemoryImg(ilSize(m_nameImage->getXsize(), m_nameImage->getYsize(), 1, 4), ilUInt8, ilInterleaved);
        m_layerCopy = copy;
        // Zeroed first, so whatever the layer image does not cover stays transparent.
        std::memset(copy->getBuffer(), 0, std::size_t(copy->getXsize()) * std::size_t(copy->getYsize()) * 4);
        PaintManager& paint = PaintManager::Instance();
        ilImageRef layer;
        paint.GetScaledLayerImageFlushed(layer, paint.GetLayerHandle(-2, -2), -2, 1.0f);
        if (layer) {
            // The copied region is the smaller of both images: a 150 by 66 icon and a 100 by 80
            // layer image give 100 by 66.
            const int w = std::min(layer->getXsize(), copy->getXsize());
            const int h = std::min(layer->getYsize(), copy->getYsize());
            copy->copyRegion(0, 0, 0, w, h, 1, layer.get(), 0, 0, 0, nullptr, 1);
        }
    }
    setShowTextName(m_edit.textVisible);
    setShowLayerContent(m_edit.thumbnailVisible);
    setName(m_edit.name);
    // Selects the whole name, so typing replaces it.
    w32::SendMessageW(item(kNameEdit), w32::EM_SETSEL, 0, w32::LPARAM(-1));
    w32::SetFocus(item(kNameEdit));
    return 1;
}

void ZnWin32LayerNameEditor::setShowTextName(bool on)
{
    m_edit.textVisible = on;
    // The toggle is owner-drawn, so it must be repainted for onDrawItem() to pick the picture of
    // the new state.
    w32::InvalidateRect(item(kNameToggle), nullptr, 1);
    enableItem(kNameEdit, on);
}

void ZnWin32LayerNameEditor::setShowLayerContent(bool on)
{
    m_edit.thumbnailVisible = on;
    setItemChecked(kShowContent, on);
    // Clearing acts on the icon's drawing, so it is offered only while the pad shows the icon.
    enableItem(kClearImage, !on);
    if (m_sketch) {
        m_sketch->setDrawingEnabled(!on);
        showOnPad(on ? m_layerCopy.get() : m_nameImage.get());
    }
}

void ZnWin32LayerNameEditor::showOnPad(ilImage* image)
{
    // The pad shows the image on the current stack's layer: its own stack
    // is made current for it, so the document's layer is left alone.
    if (!m_sketch)
        return;
    PaintManager& paint = PaintManager::Instance();
    const int previous = paint.GetCurrentStackIndex();
    paint.SetCurrentLayerStack(m_sketch->stackIndex());
    m_sketch->showImage(image);
    paint.SetCurrentLayerStack(previous);
}

void ZnWin32LayerNameEditor::setName(const kyString::IString& name)
{
    m_edit.name = name;
    setItemText(kNameEdit, name.c_str());
}

int ZnWin32LayerNameEditor::onCommand(int, int controlId)
{
    switch (controlId) {
    case w32::IDOK:
        // While the content is shown the pad holds the layer's copy, which would overwrite the
        // icon.
        if (!m_edit.thumbnailVisible && m_sketch && m_nameImage)
            m_sketch->copyLayerInto(m_nameImage.get());
        m_edit.name = getItemText(kNameEdit, 1024);
        w32::EndDialog(m_hwnd, 1);
        return 1;
    case w32::IDCANCEL:
        w32::EndDialog(m_hwnd, 0);
        return 1;
    case kClearImage:
        if (!m_edit.thumbnailVisible && m_sketch)
            m_sketch->clearLayer();
        return 1;
    case kNameToggle:
        setShowTextName(!m_edit.textVisible);
        return 1;
    case kShowContent:
        setShowLayerContent(!m_edit.thumbnailVisible);
        return 1;
    default:
        return 0;
    }
}

int ZnWin32LayerNameEditor::onDrawItem(w32::DRAWITEMSTRUCT* drawItem)
{
    if (!drawItem)
        return 0;
    if (int(drawItem->CtlID) == kNameToggle)
        drawPicture(*this, drawItem, m_edit.textVisible ? u"TextNameShow.png" : u"TextNameHide.png");
    else if (int(drawItem->CtlID) == kSeparator)
        drawPicture(*this, drawItem, u"LayerNameHorizSep.png");
    else
        return 0;
    return 1;
}

// The pad goes with the dialog's window; its object with the editor.
void ZnWin32LayerNameEditor::onDestroy() {}

bool runNameLayerDialog(ZnLayerNameEdit& edit, w32::HWND owner)
{
    if (!isPaneUIEnabled() && !isPaletteUIForced())
        return false;
    ZnWin32LayerNameEditor editor(edit, owner);
    // Only the end code of OK counts; Cancel ends with 0.
    return editor.run() == 1;
}

// The owner comes from the virtual dialogOwner(), which the proxy answers with the handle given to
// setDialogOwner().
bool ZnLayersEditorController::runNameLayer(ZnLayerNameEdit& edit) { return runNameLayerDialog(edit, dialogOwner()); }
