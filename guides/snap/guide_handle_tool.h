#pragma once
// ZnGuideHandleTool: what the drawing guides with a set of handles share.
// The guide is a snap guide switched on beside the current tool; its
// presses, drags and releases pass through an event compressor to the
// handles, and a press on no handle starts an ordinary stroke. A second
// press on a handle soon after a handle press is a double tap on it.
//
// Handle is the guide's handle type (it offers hitTest, penDown,
// doubleTap, setImageState, show and hide); N the number of handles.
#include "guides/snap/snap_tool.h"
#include "tools/core/event_compress_helper.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool.h"
#include "tools/core/tool_ids.h"
#include "windows/records/pen_event.h"

template <class Handle, int N>
class ZnGuideHandleTool : public ZnTool, public ZnSnapTool {
public:
    static constexpr int kNoHandle = N;
    static constexpr double kDoubleTapSeconds = 0.4;

    int interpolationMode() const override { return 2; }
    void close() override { deactivate(); }
    // The pen goes to the compressor (a press not while the pan/zoom tool
    // holds it); true while a handle holds the pen.
    bool penDown(const ZnPenEvent& event) override
    {
        if (manager->isToolActive(kPanZoomToolId))
            return false;
        m_compressor->onPressed(event);
        return m_handleHoldsPen;
    }
    bool penDrag(const ZnPenEvent& event) override
    {
        m_compressor->onMoved(event);
        return m_handleHoldsPen;
    }

    // A hovered handle shows its hover picture, the others their normal one.
    void onHover(const ZnPenEvent& event)
    {
        if (manager->isToolActive(kPanZoomToolId))
            return;
        for (Handle* handle : m_handles) {
            if (handle)
                handle->setImageState(handle->hitTest(event) ? 1 : 0);
        }
    }
    // The compressor's press, move and release.
    virtual void onHandlePress(const ZnPenEvent& event) = 0;
    virtual void onHandleDrag(const ZnPenEvent& event) = 0;
    virtual void onHandleRelease(const ZnPenEvent& event) = 0;

    Handle* handle(int index) const { return m_handles[index]; }
    EventCompressHelper* eventCompressor() const { return m_compressor; }

protected:
    explicit ZnGuideHandleTool(ZnSketchToolManager* manager)
        : ZnTool(manager), m_compressor(new EventCompressHelper(0.01))
    {
        m_compressor->pressed.connect(kyRTB::bind(this, &ZnGuideHandleTool::pressFromCompressor), connections);
        m_compressor->moved.connect(kyRTB::bind(this, &ZnGuideHandleTool::dragFromCompressor), connections);
        m_compressor->released.connect(kyRTB::bind(this, &ZnGuideHandleTool::releaseFromCompressor), connections);
    }
    ~ZnGuideHandleTool() override
    {
        connections.disconnectAll();
        delete m_compressor;
    }

    // Hands the press to the handle under it and makes that the active
    // handle, showing its pressed picture; true when a handle took it. A
    // double tap runs the handle's doubleTap instead and leaves no active
    // handle. With false, no handle is active and a stroke begins.
    bool pressHandle(const ZnPenEvent& event)
    {
        m_activeHandle = kNoHandle;
        m_doubleTap = false;
        const double now = currentTime();
        const bool soonAfterHandlePress = m_lastHandlePress > 0.0 && now - m_lastHandlePress < kDoubleTapSeconds;
        for (int i = 0; i < N; ++i) {
            if (!m_handles[i] || !m_handles[i]->hitTest(event))
                continue;
            m_activeHandle = i;
            // Only a second press on a handle is a double tap: a stroke begun
            // soon after a handle press is an ordinary stroke.
            if (soonAfterHandlePress) {
                m_doubleTap = true;
                m_handles[i]->doubleTap();
                m_activeHandle = kNoHandle;
                return true;
            }
            m_handles[i]->penDown(event);
            m_lastHandlePress = now;
            m_handles[i]->setImageState(2);
            return true;
        }
        return false;
    }
    void setHandlesShown(bool shown)
    {
        for (Handle* handle : m_handles) {
            if (handle && shown)
                handle->show();
            else if (handle)
                handle->hide();
        }
    }
    void deleteHandles()
    {
        for (Handle*& handle : m_handles) {
            delete handle;
            handle = nullptr;
        }
        m_activeHandle = kNoHandle;
    }

    Handle* m_handles[N] = {};
    int m_activeHandle = kNoHandle;
    // Whether a handle holds the pen: what penDown and penDrag answer.
    bool m_handleHoldsPen = false;
    bool m_doubleTap = false;
    double m_lastHandlePress = -1.0;
    EventCompressHelper* m_compressor;

private:
    void pressFromCompressor(const ZnPenEvent& event) { onHandlePress(event); }
    void dragFromCompressor(const ZnPenEvent& event) { onHandleDrag(event); }
    void releaseFromCompressor(const ZnPenEvent& event) { onHandleRelease(event); }
};
