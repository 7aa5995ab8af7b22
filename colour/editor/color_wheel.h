#pragma once
// kyColorWheel: the colour editor's chooser. One window holds the hue ring
// around a disc of six pure-hue sectors (the wheel, which can be hidden),
// a grey bar of eleven steps, the saturation/value triangle of the current
// hue and three number boxes for red, green and blue. The colour is kept as
// hue, saturation and value; every change is told to the parent dialog with
// WM_APP + 10 (lParam 6 while dragging, 7 when committed). Client
// coordinates run from the top edge; pen points arrive with y up.
#include "foundation/maths/color_conversion.h"
#include "foundation/strings/istring.h"
#include "platform/w32/core/messages.h"
#include "windows/window/win32_window.h"

class kyColorWheel : public ZnWin32Window {
public:
    // The layout; the dialog reads it.
    static constexpr int kWheelSize = 132;
    static constexpr int kCentre = 66;
    static constexpr int kOuterRadius = 66;
    static constexpr int kDiscRadius = 33;
    static constexpr int kGapBelowWheel = 6;
    static constexpr int kBarWidth = 18;
    static constexpr int kCellHeight = 10;
    static constexpr int kLowerHeight = 110;
    static constexpr int kTriangleLeft = 21;
    static constexpr int kContentWidth = 132;
    static constexpr int kBoxWidth = 28;
    static constexpr int kBoxHeight = 14;
    // The codes sent to the parent.
    static constexpr w32::UINT kNotify = w32::WM_APP + 10;
    static constexpr int kChanging = 6;
    static constexpr int kCommitted = 7;
    // The regions of the hit test.
    enum Region { kNoRegion = 0, kSectors = 1, kRing = 2, kGreyBar = 3, kTriangle = 4 };

    kyColorWheel();
    ~kyColorWheel() override;

    void setColor(const kyColorRGBA& color);
    kyColorRGBA color() const;
    // Hue in degrees, saturation, value.
    const kyLinear::Color3f& hsv() const { return m_hsv; }
    // Empty texts draw as "R:", "G:" and "B:".
    void setLabels(const kyString::IString& red, const kyString::IString& green, const kyString::IString& blue);

    // Shared by every wheel: whether the ring and disc are shown (true at
    // start); the lower areas start below them (top 138) or at 0.
    static void setWheelShown(bool shown);
    static bool isWheelShown();
    static int top();
    // 110, plus 138 with the wheel shown.
    static int contentHeight();
    // The pure hue of the sector at an angle (degrees, 0 to the right, 90 up).
    static float sectorHue(double angle);

    int hitTest(const ZnPenEvent& event) const;
    // The colour the point gives in the active region (which a drag out of
    // the disc turns into the ring).
    void applyPoint(const ZnPenEvent& event);
    void trackPoint(const ZnPenEvent& event, bool commit);
    // The boxes' numbers become the colour when any differs from it.
    void applyNumberBoxes();
    // Leaves a box alone while it already shows n, so typing keeps its caret.
    void setBoxNumber(w32::HWND box, int n);
    // 0 red, 1 green, 2 blue.
    w32::HWND numberBox(int channel) const { return m_boxes[channel]; }
    int activeRegion() const { return m_region; }
    // The ring, disc and grey bar, drawn once into the cache.
    void buildBackground();

    void onPenDown(const ZnPenEvent& event) override;
    void onPenDrag(const ZnPenEvent& event) override;
    void onPenUp(const ZnPenEvent& event) override;
    void initialize() override;
    void onCommand(int id, int notification) override;
    void onDestroy() override;
    void onPaint() override;
    void onSize(int width, int height) override;
    virtual bool isColorWheel() const { return true; }

private:
    void notify(int code);
    void drawHueMarker(w32::HDC dc);
    void drawValueTriangle(w32::HDC dc);
    void drawTriangleCrosshair(w32::HDC dc);
    void drawNumberLabels(w32::HDC dc);
    void destroyCache();

    kyLinear::Color3f m_hsv;
    w32::HDC m_cacheDc = nullptr;
    w32::HBITMAP m_cacheBitmap = nullptr;
    w32::HGDIOBJ m_cacheOld = nullptr;
    int m_region = kNoRegion;
    w32::HWND m_boxes[3] = {};
    w32::HFONT m_boxFont = nullptr;
    kyString::IString m_labels[3];
    // The wheel writes into its boxes: their change notices are its own.
    bool m_writingBoxes = false;
};
