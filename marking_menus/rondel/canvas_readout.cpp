/*
 * Keeps a single text badge on the canvas and reuses its picture while the text changes. show
 * measures the text, drops a picture that no longer fits, redraws it and then either adds it to
 * the view or moves it. All of this leans on the host: without one, measure answers zero and show
 * does nothing.
 */
#include "marking_menus/rondel/canvas_readout.h"

#include "canvas/view/lsv_base.h"
#include "marking_menus/menus/startup_names.h"
#include "windows/drawing/draw_image.h"

namespace {

ZnCanvasReadoutHost* g_host = nullptr;

}  // namespace

ZnCanvasReadout* ZnCanvasReadout::instance()
{
    static ZnCanvasReadout readout;
    return &readout;
}

void ZnCanvasReadout::setHost(ZnCanvasReadoutHost* host) { g_host = host; }

void ZnCanvasReadout::measure(const kyString::IString& text, float* width, float* height)
{
    *width = 0;
    *height = 0;
    if (!g_host)
        return;
    // The 16 by 16 scratch image is made once and only measured with; it is never shown.
    if (!measureImage)
        measureImage = ZnDrawImage::create(16, 16);
    auto* pad = static_cast<ZnDrawImage*>(measureImage.get());
    pad->beginDrawing();
    const DrawBox box = pad->measureText(text, 18.0f * g_host->displayScale(), zn_startup::readoutFontFamily());
    pad->endDrawing();
    *width = box.width;
    *height = box.height;
}

// The 8 is the total for both sides, 4 each if the text is centred. Without a host the result is 8
// by 8, not zero.
void ZnCanvasReadout::paddedSize(const kyString::IString& text, float* width, float* height)
{
    measure(text, width, height);
    *width += 8;
    *height += 8;
}

void ZnCanvasReadout::show(const kyString::IString& text)
{
    ZnLSVBase* view = g_host ? g_host->layerStackView() : nullptr;
    if (!view)
        return;
    float w = 0, h = 0;
    paddedSize(text, &w, &h);
    const int needW = int(w + 0.5f), needH = int(h + 0.5f);
    // For a needed width of 100, pictures 100 to 150 wide are kept, while 99 or 151 forces a new
    // one. hide also clears image, so the code below sees that it must create and add a picture
    // rather than move one.
    if (image && (image->getWidth() < needW || image->getWidth() > 1.5 * needW || image->getHeight() < needH ||
                  image->getHeight() > 1.5 * needH))
        hide();
    const bool made = !image;
    if (made)
        image = ZnDrawImage::create(needW, needH);
    createScaledTextBadgeImage(static_cast<ZnDrawImage*>(image.get()), text, g_host->displayScale());
    const ilTile bounds = g_host->viewBounds();
    const float centreX = float(bounds.x) + float(bounds.nx) / 2.0f;
    // View y grows upwards, so y + ny is the upper edge and the badge hangs 20 pixels below it.
    float top = float(bounds.y + bounds.ny) - 20.0f;
    float paneY = 0, mainY = 0, mainHeight = 0;
    // A tool pane whose lower edge lies above the middle of the window puts
    // the badge at the bottom.
    if (g_host->toolPaneRects(&paneY, &mainY, &mainHeight) && int(paneY + 0.5f) > mainY + mainHeight / 2.0f)
        top = float(bounds.y) + 20.0f + float(image->getHeight());
    const int x = int(centreX - 1.0f) - image->getWidth() / 2;
    const int y = int(top - 1.0f) - image->getHeight();
    if (made)
        view->addOverlayImage(image.get(), x, y, true, 1.0f, true);
    else
        view->moveOverlayImage(image.get(), x, y, true);
}

void ZnCanvasReadout::hide()
{
    if (!image)
        return;
    // The overlay is removed while image still refers to it; the reference is dropped afterwards
    // even if the view is already gone.
    if (ZnLSVBase* view = g_host ? g_host->layerStackView() : nullptr)
        view->removeOverlayImage(image.get(), true, true);
    image = ilImageRef();
}
