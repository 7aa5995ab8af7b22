#pragma once
// ZnFrenchCurveTool: the french curve drawing guide. One of three curve
// templates shown over the canvas view with six handles (move, rotate,
// scale, switch template, flip, close). While it is on it is the active snap
// guide: brush strokes snap to the curve's outline and are interpolated
// along it. Centre, template, scale, rotation and flips last from one
// activation to the next.
#include "guides/ellipse/curve_renderer.h"
#include "guides/ellipse/french_curve_manipulator.h"
#include "guides/shapes/curve_definition.h"
#include "guides/snap/guide_handle_tool.h"
#include "guides/snap/guide_view.h"

#include <memory>
#include <vector>

class ZnFrenchCurveTool : public ZnGuideHandleTool<ZnFrenchCurveManipulator, 6>, public IFrenchCurveManipulatorHandler {
public:
    enum Handle { kMove = 0, kRotate = 1, kScale = 2, kSwitch = 3, kClose = 4, kFlip = 5 };

    explicit ZnFrenchCurveTool(ZnSketchToolManager* manager);
    ~ZnFrenchCurveTool() override;

    bool activate() override;
    bool deactivate() override;
    int id() const override { return 22; }
    kyString::CString typeName() const override { return "FrenchCurveTool"; }

    // The snap guide. The guide paths handed out (the outline about the
    // centre, in view pixels) stay the tool's: each lives until the next
    // stroke begins or the tool is destroyed.
    void* interpolationCurve() const override;
    void snapPoint(float& x, float& y) const override;
    // The close handle turns the guide off as the snap guide's close does.
    void close() override { deactivate(); }

    // The handles' calls.
    ZnEllipseIntPoint centre() const override { return {m_centreX, m_centreY}; }
    void beginDrag() override;
    void endDrag() override;
    void moveTo(ZnEllipseIntPoint p) override;
    void showOutline() override;
    void showFullPicture() override;
    float curveRotation() const override { return m_curve->rotation(); }
    float curveScale() const override { return m_curve->scale(); }
    void rotateTo(float radians) override;
    void resetRotation() override;
    void scaleTo(float factor) override;
    void resetScale() override;
    void nextCurve() override;
    void flipCurve() override;

    // The pen (press, drag and release come through the event compressor)
    // and the view.
    void onHandlePress(const ZnPenEvent& event) override;
    void onHandleDrag(const ZnPenEvent& event) override;
    void onHandleRelease(const ZnPenEvent& event) override;
    // Handles and picture are made again for a new display scale.
    void onDisplayScaleChanged();
    void placeHandles();

    ZnBSplineCurveDefinition* curve() const { return m_curve.get(); }
    int curveIndex() const { return m_curveIndex; }
    ilImage* guideImage() const { return m_guidePicture.get(); }
    ilImage* shownImage() const { return m_shownPicture.get(); }
    bool outlineShown() const { return m_outlineShown; }
    // Guide paths handed out and not yet released.
    size_t heldCurveCopies() const { return m_curveCopies.size(); }

private:
    void fullRender();
    void reRender();
    void setOutlineShown(bool on);
    void setPictureOpacity(float opacity);
    void pictureCorner(int& x, int& y) const;
    void createHandles();
    void releaseCurveCopies();
    void redraw();

    int m_curveIndex = 1;
    std::unique_ptr<ZnBSplineDataProvider> m_providers[3];
    std::unique_ptr<ZnBSplineCurveDefinition> m_curve;
    std::unique_ptr<ZnPaintCoreCurveRenderer> m_renderer;
    int m_centreX = -1, m_centreY = -1;
    ilImageRef m_guidePicture;
    ilImageRef m_outlinePicture;
    ilImageRef m_shownPicture;
    struct GuidePathCopy;
    mutable std::vector<std::unique_ptr<GuidePathCopy>> m_curveCopies;
    bool m_needsFinalRender = true;
    bool m_outlineShown = false;
    bool m_interacting = false;
    ZnGuideSignals m_signals;
};

// Adds the french curve tool to the tools the tool manager makes.
void registerFrenchCurveTool();
