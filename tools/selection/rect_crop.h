#pragma once
// ZnRectCrop: the crop tool. It draws a rectangle as the rectangle
// selection does but keeps it a plain selection (no floating pixels), and
// shows a crop handle beside its top-right corner; pressing the handle
// crops the canvas to the rectangle.
#include "tools/selection/select_tool.h"

class ZnRectCrop : public ZnRectSelect {
public:
    // The handle's distance from the rectangle's corner, in view pixels.
    static constexpr int kHandleMargin = 15;

    explicit ZnRectCrop(ZnSketchToolManager* manager) : ZnRectSelect(manager) {}
    ~ZnRectCrop() override;

    bool activate() override;
    bool deactivate() override;
    void updateCursor(float x, float y) override;
    int id() const override;
    kyString::CString typeName() const override { return kyString::CString("CropTool"); }
    // The crop's rectangle is pending; made current again, the view shows
    // its shading.
    bool hasPendingOperation() const override { return isPlainSelection(); }
    void resumePendingOperation() override { redrawAll(); }
    kyString::IString modeIndicatorImage() const override;
    void press(float x, float y) override;
    void drag(float x, float y) override;
    void release(float x, float y) override;
    // Loads the handle pictures when missing and puts them beside the
    // rectangle, shown only while there is a crop rectangle.
    void placeHandle() override;
    ZnSelectActionBase* createAction() override;
    // Strictly inside the handle picture at its last place (view
    // coordinates); false without the picture.
    bool hitsHandle(float x, float y) override;
    // The tool manager's end of open shapes: a pending crop is applied.
    void endOpenShape() override;
    void refreshHandle() { placeHandle(); }

    // A plain rectangle is drawn or held (states 2 and 3, not empty).
    bool isCropSelection() const;
    // The canvas cropped to the rectangle, in one "Crop" step.
    void applyCrop();

    ilImage* handlePicture() const { return handleImage.get(); }
    ilImage* handleOverPicture() const { return handleOverImage.get(); }
    int handleLeft() const { return handleX; }
    int handleBottom() const { return handleY; }
    bool isHandleHovered() const { return handleHovered; }

private:
    ilImageRef handleImage;
    ilImageRef handleOverImage;
    int handleX = 0, handleY = 0;
    bool handleHovered = false;
};
