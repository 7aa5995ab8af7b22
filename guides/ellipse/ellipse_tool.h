#pragma once
// ZnEllipseTool: the ellipse drawing guide. The ellipse's picture over the
// canvas view, five handles (move, rotate, scale, proportion, close) and a
// readout of its centre, tilt and rotation. While it is on it is the
// active snap guide: every brush stroke sample goes to where the ray from
// the centre through it meets the ellipse. It is switched on beside the
// current tool, never becoming the current tool itself; the ellipse lasts
// from one activation to the next.
#include "guides/ellipse/ellipse_definition.h"
#include "guides/ellipse/ellipse_manipulator.h"
#include "guides/ellipse/ellipse_renderer.h"
#include "guides/ellipse/ruler_renderer.h"
#include "guides/snap/guide_handle_tool.h"
#include "guides/snap/guide_view.h"

class ZnEllipseTool : public ZnGuideHandleTool<IEllipseManipulator, 5>, public IEllipseManipulatorHandler {
public:
    enum Handle { kMove = 0, kRotate = 1, kScale = 2, kProportion = 3, kClose = 4 };

    explicit ZnEllipseTool(ZnSketchToolManager* manager);
    ~ZnEllipseTool() override;

    bool activate() override;
    bool deactivate() override;
    int id() const override { return 14; }
    kyString::CString typeName() const override { return "EllipseTool"; }

    // The snap guide.
    void snapPoint(float& x, float& y) const override;
    // The close handle turns the guide off as the snap guide's close does.
    void close() override { deactivate(); }

    // The handles' calls.
    ZnEllipsePoint centre() const override;
    void beginDrag() override;
    void endDrag() override;
    void moveTo(ZnEllipseIntPoint p) override;
    void showOutlineOnly() override;
    void showFullGuide() override;
    float rotation() const override;
    float scale() const override;
    void rotateTo(float theta) override;
    void scaleTo(float s) override;
    void stretchTo(float p) override;
    void circleFromHeight() override;
    void circleFromWidth() override;
    void recentre() override;
    void straighten() override;

    // The pen (press, drag and release come through the event compressor)
    // and the view.
    void onHandlePress(const ZnPenEvent& event) override;
    void onHandleDrag(const ZnPenEvent& event) override;
    void onHandleRelease(const ZnPenEvent& event) override;
    void onViewResized();
    // The handles and pictures are made again for a new display scale.
    void onDisplayScaleChanged();

    void showEllipseReadout();
    void setReadoutVisible(bool visible);
    void setGuideOpacity(float opacity);
    // The line through the centre along the shorter axis.
    void computeMinorAxisLine(ZnEllipsePoint& point, float& slope) const;
    // The tilt the readout shows: 90 for a circle, 0 without any size.
    static int readoutTilt(int halfWidth, int halfHeight);

    ZnEllipseDefinition* definition() const { return m_definition; }
    ilImage* guideImage() const { return m_guideImage.get(); }
    ilImage* shownGuideImage() const { return m_shownGuideImage.get(); }
    ilImage* lineImage() const { return m_lineImage.get(); }
    ilImage* readoutImage() const { return m_readoutImage.get(); }
    const kyString::IString& readoutText() const { return m_readoutText; }
    bool outlineOnly() const { return m_outlineOnly; }
    bool handleDragging() const { return m_handleHoldsPen; }

private:
    void placeManipulators();
    // Handles, picture and view after a change of the ellipse's shape.
    void showNewShape();
    void centreInView();
    void redrawGuide();
    void setOutlineOnly(bool on);
    void moveShownGuideImage();
    // The rotate handle's line along the shorter axis, made afresh.
    void renderRotationLine();
    void updateRotationLine();
    void refreshView();
    // Undoes a step whose ellipse the paint core could not hold.
    bool sizeRefused();

    ZnEllipseDefinition* m_definition = nullptr;
    IEllipseRenderer* m_renderer = nullptr;
    IRulerRenderer* m_lineRenderer = nullptr;
    ZnEllipseIntPoint m_readoutPosition;
    bool m_firstActivation = true;
    bool m_guideDirty = false;
    bool m_outlineOnly = false;
    bool m_dragInProgress = false;
    ZnGuideSignals m_signals;
    ilImageRef m_guideImage;
    ilImageRef m_lineImage;
    ilImageRef m_outlineOnlyImage;
    ilImageRef m_shownGuideImage;
    ilImageRef m_readoutImage;
    kyString::IString m_readoutText;
};

// Adds the ellipse tool to the tools the tool manager makes.
void registerEllipseTool();
