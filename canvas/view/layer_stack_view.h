#pragma once
// ZnLayerStackView: the application's view of one paint-core layer stack,
// made by the paint core through the host callbacks. The paint core tells it
// where the picture changed; it invalidates its window and paints at once.
// It draws in one of two ways: on the OpenGL canvas the changed rectangles
// go into the canvas textures and every tile is drawn under the view
// transform; on the bitmap canvas the paint core composes straight into the
// window's DIB section and the DIB is copied to the window. Overlays and
// feedback images lie on top in both.

#include "canvas/view/lsv_base.h"
#include "paintcore/layers/view_transform.h"
#include "windows/records/viewer_parms.h"

#include <vector>

namespace paintcore {
class ImageBlender;
}

class ZnLayerStackView : public ZnLSVBase {
public:
    ZnLayerStackView(int stackIndex, const ViewerParms* parms);
    ~ZnLayerStackView() override;

    // New parameters after the canvas window was resized; the window image
    // follows the new DIB.
    void setViewerParms(const ViewerParms* parms);
    ViewerParms& viewerParms() { return m_parms; }
    int stackIndex() const { return m_stack; }
    ilImage* viewImage() const { return m_parms.viewImage; }
    ilImage* windowImage() const { return m_windowImage.get(); }

    // The whole client area (on the bitmap canvas: the stack's damage) is
    // invalidated and painted at once.
    void refresh();
    // The stack's composite rectangle is invalidated and painted at once.
    void showDamage();
    void invalidateBox(const ilTile& box, bool paintNow) override;
    // Clipped to the view's size first; an empty box does nothing.
    void invalidateClipped(const ilTile& box);

    // A host timer that refreshes the view while a stroke runs.
    void startRefreshTimer(int intervalMs);
    void stopRefreshTimer();
    int refreshTimer() const { return m_refreshTimer; }

    void setFeedbackImage(ilImage* image, int x, int y);
    ilImage* feedbackImage() const { return m_feedback.get(); }
    void setLowerExtraImage(ilImage* image) { m_lowerExtra = image; }
    void setUpperExtraImage(ilImage* image) { m_upperExtra = image; }
    void setExtraImagesPosition(int x, int y)
    {
        m_extraX = x;
        m_extraY = y;
    }
    void setKeptImage(int which, ilImage* image) { m_kept[which != 0 ? 1 : 0] = image; }

    // While set, draws compose and upload nothing and nothing is shown at once.
    void setDrawBlocked(bool blocked) { m_drawBlocked = blocked; }
    bool isDrawBlocked() const { return m_drawBlocked; }

    // Bitmap canvas: composes the box (and the stack's damage) into the DIB,
    // lays the decorations over it and copies it to the window.
    void drawRaster(const ilTile& box);
    // OpenGL canvas, context current: uploads the stack's damage and draws
    // every tile, then overlays and feedback images, into the back buffer.
    void drawGL();
    // Copies the back buffer's view bounds to the front buffer.
    void presentGL();
    void drawTextures(int x, int y, int width, int height);
    void uploadTextures(int x, int y, int width, int height, ilImage* image, int sourceX, int sourceY);
    static void applyViewTransform(const paintcore::ViewTransform& transform);
    static void resetViewTransform();
    // The bands between the canvas outline and the crop outline, a quarter
    // grey over half the picture.
    static void drawCropShade(const ilTile& crop, const ilTile& canvas);
    void drawRotationMargins();

    // The shared dash patterns step on; the bitmap canvas's dash phase too.
    void advanceMarchingAnts();
    static unsigned short antsPattern(int which);

    // Moves the view image out of memory (a 1 x 1 image takes its place),
    // brings it back, or drops it.
    ilImage* parkViewImage();
    void restoreViewImage();
    void discardParkedImage();

    ilTile windowImageBounds() const;
    // A paint-core box as a window rectangle (y down).
    void boxToWindowRect(const ilTile& box, int* left, int* top, int* right, int* bottom) const;

    // The view size that clipped invalidations use: the current view
    // controller's, once there is one; the window image's until then.
    using ViewSizeQuery = bool (*)(int* width, int* height);
    static void setViewSizeQuery(ViewSizeQuery query);

protected:
    ilTile viewImageBounds() const override { return windowImageBounds(); }

private:
    void copyParms(const ViewerParms* parms);
    void makeWindowImage();
    void invalidateWindowBox(const ilTile& box, bool markPending, bool paintNow);
    void drawOverlaysRaster(const ilTile& clip, bool negative);
    void drawOverlaysGL(const ilTile& clip, bool negative);
    void blendOverWindow(ilImage* image, int x, int y, const ilTile& clip, float opacity);
    void drawImageGL(ilImage* image, int x, int y, const ilTile& clip, float opacity);
    // False when the DIB could not be drawn into the window.
    bool copyDibToWindow(const ilTile& box);
    // The crop shade over the canvas outside the crop box, in the DIB.
    void shadeOutsideCrop(const ilTile& inside, const ilTile& crop);
    // A tool's outline as marching ants: in the DIB, and on the OpenGL
    // canvas as two stippled passes.
    void drawOutlineRaster(const std::vector<float>& xy, bool closed);
    static void drawOutlineGL(const std::vector<float>& xy, bool closed);
    // The debug display's marks in the DIB: cross-hairs through the image's
    // and the current layer's origins, and every layer's bounds.
    void drawDebugMarks();

    int m_stack;
    int m_refreshTimer = 0;
    ViewerParms m_parms;
    paintcore::ViewTransform m_transform;
    ilImageRef m_windowImage;
    paintcore::ImageBlender* m_blender = nullptr;
    ilImageRef m_feedback;
    int m_feedbackX = 0;
    int m_feedbackY = 0;
    ilImageRef m_lowerExtra;
    ilImageRef m_upperExtra;
    int m_extraX = 0;
    int m_extraY = 0;
    ilImageRef m_kept[2];
    bool m_drawBlocked = false;
    ilImageRef m_checkerboard;
    ilImageRef m_parked;
};
