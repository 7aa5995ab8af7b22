#include "guides/warp/warp_manip.h"

#include "guides/warp/warp_layer.h"
#include "guides/warp/warp_tool.h"

#include "guides/snap/guide_view.h"

#include "canvas/controller/sketch_view_controller.h"
#include "canvas/view/lsv_base.h"
#include "foundation/log/log_channels.h"
#include "services/resources/resource_manager.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/view_coordinates.h"
#include "windows/hidpi/hidpi_images.h"
#include "windows/hidpi/resource_scale_scope.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using kyLinear::Matrix4x3;
using kyLinear::Vec3f;

namespace {

WarpManip* s_live = nullptr;

// The pictures of a handle set: normal, hovered, pressed (empty names stay
// empty).
const char16_t* const kPictureNames[4][3] = {
    {u"warp_grip.png", u"warp_grip_over.png", u"warp_grip_press.png"},
    {u"warp_center.png", nullptr, nullptr},
    {u"warp_ok.png", u"warp_ok_over.png", u"warp_ok_press.png"},
    {u"warp_cancel.png", u"warp_cancel_over.png", u"warp_cancel_press.png"},
};
constexpr int kGripSet = 0, kCentreSet = 1, kOkSet = 2, kCancelSet = 3;
constexpr float kButtonDistance = 60.0f;

ilImage* loadPicture(const char16_t* name)
{
    if (!name)
        return nullptr;
    const bool hiDpi = isHiDpiDisplay();
    ZnResourceScaleScope scale(hiDpi ? 1 : 0);
    if (hiDpi)
        return loadHiDpiImage(kyString::IString(name));
    kyResourceManager* resources = kyResourceManager::instance();
    if (!resources)
        resources = kyResourceManager::createInstance();
    return resources ? resources->loadImage(name) : nullptr;
}

bool samePoint(const Vec3f& a, const Vec3f& b)
{
    return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f && std::fabs(a.z - b.z) < 1e-6f;
}

Vec3f transformed(const Matrix4x3& m, const Vec3f& p)
{
    kyLinear::Point3 q;
    m.transformPoint(q, kyLinear::Point3(p.x, p.y, 0));
    return Vec3f(float(q.x), float(q.y), 0);
}

// The view centre in image pixels: the pivot of a turn.
Vec3f viewCentreInImage()
{
    int width = 0, height = 0;
    guideViewSize(width, height);
    Vec3f c(float(width) / 2, float(height) / 2, 0);
    viewToImage(c.x, c.y);
    return c;
}

}  // namespace

WarpManip* WarpManip::live() { return s_live; }

WarpManip::WarpManip(ZnWarpTool* owner, ZnSketchToolManager* manager) : tool(owner), toolManager(manager) {}

WarpManip::~WarpManip()
{
    if (s_live == this)
        s_live = nullptr;
    if (resizeConnection && toolManager)
        toolManager->viewResized.disconnect(resizeConnection);
    // At shutdown the canvas view may be gone before the tools: its overlay
    // items went with it.
    if (view && view != guideOverlayView()) {
        handles.clear();
        frame.forgetView();
    }
    removeAllHandles();
    frame.removeOverlays();
}

void WarpManip::ensureView()
{
    if (!view)
        view = guideOverlayView();
}

void WarpManip::loadImages()
{
    if (imagesLoaded)
        return;
    imagesLoaded = true;
    for (int set = 0; set < 4; ++set)
        for (int state = 0; state < 3; ++state)
            images[set][size_t(state)] = ilImageRef(loadPicture(kPictureNames[set][state]));
}

WarpHandle& WarpManip::handle(int type)
{
    auto found = handles.find(type);
    if (found != handles.end())
        return found->second;
    WarpHandle& made = handles[type];
    const int set = isControlPoint(type) ? kGripSet : type == kWarpOkButton ? kOkSet : kCancelSet;
    made.init(view, &images[set], overlayZAbove(frame.zOrder(), type + 1));
    return made;
}

const WarpHandle* WarpManip::findHandle(int type) const
{
    auto found = handles.find(type);
    return found == handles.end() ? nullptr : &found->second;
}

bool WarpManip::begin()
{
    active = true;
    pendingCommand = layerModified = imagesLoaded = false;
    loadImages();
    before = nullptr;
    after = nullptr;
    undoGroup = nullptr;
    ensureView();
    activeType = kWarpNone;
    ilTile box;
    if (!warpCurrentLayerBox(box) || box.nx <= 0 || box.ny <= 0 || !view) {
        // Nothing to warp: the warp ends at once instead of lingering
        // active without handles.
        end(false);
        return false;
    }
    engine = std::make_unique<WarpEngine>();
    engine->setSourceBox(box);
    s_live = this;
    if (toolManager && !resizeConnection)
        resizeConnection = toolManager->viewResized.connect(kyRTB::bind(this, &WarpManip::onViewResized), tracker);
    frame.init(view, images[kCentreSet][0].get());
    const float x = float(box.x), y = float(box.y), w = float(box.nx), h = float(box.ny);
    // The frame is placed before the handles exist, so its z order is known
    // when they are made; the buttons follow it.
    frame.setCorners(Vec3f(x, y + h, 0), Vec3f(x, y, 0), Vec3f(x + w, y, 0), Vec3f(x + w, y + h, 0));
    frame.update(false);
    placeButtons(false);
    setHandlePosition(kWarpLeftBottom, Vec3f(x, y, 0), false, true);
    setHandlePosition(kWarpLeftTop, Vec3f(x, y + h, 0), false, true);
    setHandlePosition(kWarpRightTop, Vec3f(x + w, y + h, 0), false, true);
    setHandlePosition(kWarpRightBottom, Vec3f(x + w, y, 0), false, true);
    setHandlePosition(kWarpBias, Vec3f(x + w / 2, y + h / 2, 0), false, true);
    biasU = biasV = 0.5f;
    if (ZnSketchViewController* controller = ZnSketchViewController::current())
        controller->redraw();
    return true;
}

bool WarpManip::end(bool commit)
{
    if (!active)
        return true;
    ensureView();
    if (layerModified) {
        if (!finishEngine(kWarpLeftBottom, commit, false, false)) {
            // The layer could not take the result: nothing is merged and the
            // warp stays open, so it can still be committed or cancelled.
            kyLog::printf("Warp", "the warped layer could not be committed; the warp stays open\n");
            return false;
        }
        layerModified = false;
    }
    ++deferred;
    engine.reset();
    if (resizeConnection && toolManager)
        toolManager->viewResized.disconnect(resizeConnection);
    resizeConnection = nullptr;
    if (s_live == this)
        s_live = nullptr;
    if (!handles.empty())
        frame.removeOverlays();
    removeAllHandles();
    pendingCommand = active = false;
    activeType = kWarpNone;
    --deferred;
    if (ZnSketchViewController* controller = ZnSketchViewController::current())
        controller->redraw();
    view = nullptr;
    return true;
}

bool WarpManip::hitTest(float x, float y, int& type)
{
    for (int t = 8; t >= 0; --t) {
        if (!hasHandle(t))
            continue;
        auto found = handles.find(t);
        if (found != handles.end() && found->second.hitTest(x, y)) {
            type = t;
            return true;
        }
    }
    if (frame.hitEdge(x, y, type))
        return true;
    type = frame.contains(x, y) ? kWarpInside : kWarpOutside;
    return false;
}

void WarpManip::setActive(int type, int state)
{
    if (type != activeType)
        applyActiveState(0);
    activeType = type;
    if (type >= 0)
        applyActiveState(state);
}

void WarpManip::applyActiveState(int state)
{
    if (activeType < 0)
        return;
    if (hasHandle(activeType)) {
        WarpHandle& h = handle(activeType);
        h.setImageState(state);
        h.update(true);
    } else if (isEdge(activeType)) {
        frame.setEdgeState(activeType - kWarpLeftEdge, state);
        updateFrameFromHandles(true);
    }
}

void WarpManip::showGrips(bool on, bool force)
{
    for (int t = 0; t <= 4; ++t) {
        WarpHandle& h = handle(t);
        h.setVisible(on);
        h.update(force);
    }
}

void WarpManip::showButtons(bool on, bool force)
{
    for (int t : {int(kWarpOkButton), int(kWarpCancelButton)}) {
        WarpHandle& h = handle(t);
        h.setVisible(on);
        h.update(force);
    }
}

bool WarpManip::penDown(float x, float y, bool rehit)
{
    if (!isLive())
        return false;
    if (rehit || activeType < 0) {
        int type = kWarpNone;
        hitTest(x, y, type);
        activeType = type;
    }
    if (activeType == kWarpOutside) {
        showGrips(false, false);
        showButtons(false, false);
        frame.setCentreVisible(true);
        frame.update(false);
    } else if (activeType == kWarpInside) {
        frame.setCentreVisible(true);
        frame.update(false);
        showButtons(false, false);
        showGrips(false, true);
    }
    refresh();
    axisLock = 0;
    pressPoint = Vec3f(x, y, 0);
    setActive(activeType, 2);
    if (!isButton(activeType))
        beginDrag(activeType);
    return true;
}

bool WarpManip::beginDrag(int type)
{
    if (!setControlPoint(type, nullptr))
        return false;
    engine->setInteractive(true);
    engine->setFilter(WarpEngine::kNearestFilter, 4, 4);
    // Without its source the drag would draw nothing (the user was told).
    if (!engine->prepare())
        return false;
    addWarpCommand();
    pendingCommand = false;
    if (after)
        before = after;
    else
        before = new ZnWarpCommandState;
    before->capture(*engine);
    after = nullptr;
    return true;
}

bool WarpManip::penDrag(float x, float y)
{
    if (!isLive() || activeType < 0)
        return false;
    if (isButton(activeType))
        return true;
    dragTo(activeType, x, y);
    pressPoint = Vec3f(x, y, 0);
    return true;
}

void WarpManip::imageDelta(float x, float y, float& dx, float& dy) const
{
    float px = pressPoint.x, py = pressPoint.y;
    viewToImage(x, y);
    viewToImage(px, py);
    dx = x - px;
    dy = y - py;
}

Matrix4x3 WarpManip::rotationAbout(const Vec3f& p, const Vec3f& c, const Vec3f& o)
{
    Matrix4x3 m(1.0);
    if (samePoint(p, c) || samePoint(p, o) || samePoint(c, o))
        return m;
    double ax = double(c.x) - o.x, ay = double(c.y) - o.y, bx = double(p.x) - o.x, by = double(p.y) - o.y;
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    if (la == 0 || lb == 0)
        return m;
    ax /= la, ay /= la, bx /= lb, by /= lb;
    double angle = std::acos(std::clamp(ax * bx + ay * by, -1.0, 1.0));
    if (std::fabs(angle) < 1e-12)
        return m;
    const bool keep = (ax >= 0 && ay >= 0 && by < ay && bx >= 0) || (ax <= 0 && ay >= 0 && bx > ax && by >= 0) ||
                      (ax <= 0 && ay <= 0 && by > ay && bx <= 0) || (ax >= 0 && ay <= 0 && bx < ax && by <= 0);
    if (!keep)
        angle = -angle;
    // p' = o + R(angle)(p - o), for row vectors (translation in the last row).
    const double cs = std::cos(angle), sn = std::sin(angle);
    m.m00 = cs;
    m.m01 = sn;
    m.m10 = -sn;
    m.m11 = cs;
    m.tx = o.x - (o.x * cs - o.y * sn);
    m.ty = o.y - (o.x * sn + o.y * cs);
    return m;
}

bool WarpManip::dragTo(int type, float x, float y)
{
    // The corners before the step: a step the paint core cannot take as an
    // image is refused and they come back.
    Vec3f lt, lb, rb, rt;
    const bool hadCorners = engine && engine->corners(lt, lb, rb, rt);
    if (type == kWarpInside || type == kWarpOutside) {
        Matrix4x3 m(1.0);
        if (type == kWarpOutside) {
            Vec3f p = pressPoint, c(x, y, 0);
            viewToImage(p.x, p.y);
            viewToImage(c.x, c.y);
            m = rotationAbout(p, c, viewCentreInImage());
        } else {
            float dx = 0, dy = 0;
            imageDelta(x, y, dx, dy);
            m.tx = dx;
            m.ty = dy;
        }
        if (!transformCorners(m))
            return false;
    } else {
        float dx = 0, dy = 0;
        imageDelta(x, y, dx, dy);
        if (!moveHandle(type, dx, dy))
            return false;
    }
    ++deferred;
    ilTile box;
    if (engine->render(box)) {
        pendingCommand = layerModified = true;
    } else if (engine->renderStatus() != 0) {
        // A picture held after a failure may show in the layer unfinished:
        // ending the warp must put the layer's pixels back or commit it.
        if (engine->resultImage())
            pendingCommand = layerModified = true;
    } else if (hadCorners && !engine->isMeshSizeAllowed()) {
        engine->setCorners(lt, lb, rb, rt);
        engine->regenerate();
    }
    syncHandlesFromEngine(activeType, false);
    --deferred;
    refresh();
    return true;
}

bool WarpManip::transformCorners(const Matrix4x3& m)
{
    for (int type = 0; type <= 3; ++type) {
        const Vec3f p = transformed(m, handle(type).position(true));
        if (!setControlPoint(type, &p))
            return false;
    }
    updateBiasHandle();
    return true;
}

bool WarpManip::moveHandle(int type, float dx, float dy)
{
    if (type < 0)
        return false;
    const auto move = [&](int t) {
        const Vec3f p = handle(t).position(true);
        const Vec3f q(p.x + dx, p.y + dy, 0);
        return setControlPoint(t, &q);
    };
    if (isControlPoint(type))
        return move(type);
    switch (type) {
    case kWarpLeftEdge:
        return move(kWarpLeftBottom) && move(kWarpLeftTop);
    case kWarpTopEdge:
        return move(kWarpRightTop) && move(kWarpLeftTop);
    case kWarpRightEdge:
        return move(kWarpRightTop) && move(kWarpRightBottom);
    case kWarpBottomEdge:
        return move(kWarpLeftBottom) && move(kWarpRightBottom);
    default:
        return true;
    }
}

bool WarpManip::setControlPoint(int type, const Vec3f* point)
{
    if (handles.size() < 5 || !engine)
        return false;
    Vec3f lt, lb, rb, rt;
    if (type == kWarpBias) {
        if (!engine->corners(lt, lb, rb, rt))
            setControlPoint(kWarpLeftBottom, nullptr);
        const Vec3f p = point ? *point : handle(kWarpBias).position(true);
        float u = 0, v = 0;
        if (!engine->moveBias(p, u, v, true))
            return false;
        biasU = u;
        biasV = v;
        return true;
    }
    if (point) {
        if (!engine->corners(lt, lb, rb, rt))
            setControlPoint(kWarpLeftBottom, nullptr);
        if (engine->corners(lt, lb, rb, rt)) {
            Vec3f* corner[4] = {&lb, &lt, &rb, &rt};
            if (type >= 0 && type <= 3)
                *corner[type] = *point;
            engine->setCorners(lt, lb, rb, rt);
        }
        return true;
    }
    if (cornersFromHandles(lt, lb, rb, rt))
        engine->setCorners(lt, lb, rb, rt);
    return true;
}

bool WarpManip::cornersFromHandles(Vec3f& lt, Vec3f& lb, Vec3f& rb, Vec3f& rt)
{
    if (handles.size() < 5)
        return false;
    lt = handle(kWarpLeftTop).position(true);
    lb = handle(kWarpLeftBottom).position(true);
    rb = handle(kWarpRightBottom).position(true);
    rt = handle(kWarpRightTop).position(true);
    return true;
}

bool WarpManip::syncHandlesFromEngine(int type, bool force)
{
    Vec3f lt, lb, rb, rt;
    if (type < 0 || !engine || !engine->corners(lt, lb, rb, rt))
        return false;
    setHandlePosition(kWarpLeftBottom, lb, false, force);
    setHandlePosition(kWarpLeftTop, lt, false, force);
    setHandlePosition(kWarpRightBottom, rb, false, force);
    setHandlePosition(kWarpRightTop, rt, false, force);
    updateBiasHandle();
    updateFrameFromHandles(force);
    return true;
}

void WarpManip::updateBiasHandle()
{
    kyLinear::Point2f p;
    if (engine && engine->paramToCanvas(biasU, biasV, p, true))
        setHandlePosition(kWarpBias, Vec3f(p.x, p.y, 0), false, false);
}

void WarpManip::setHandlePosition(int type, const Vec3f& p, bool updateFrame, bool force)
{
    if (isControlPoint(type)) {
        WarpHandle& h = handle(type);
        h.setPosition(p, true);
        if (type != kWarpBias && updateFrame)
            updateFrameFromHandles(force);
        h.update(force);
    } else if (isEdge(type)) {
        updateFrameFromHandles(force);
    }
}

void WarpManip::updateFrameFromHandles(bool force)
{
    Vec3f lt, lb, rb, rt;
    if (cornersFromHandles(lt, lb, rb, rt))
        setFrameCorners(lt, lb, rb, rt, force);
}

void WarpManip::setFrameCorners(const Vec3f& lt, const Vec3f& lb, const Vec3f& rb, const Vec3f& rt, bool force)
{
    frame.setCorners(lt, lb, rb, rt);
    frame.update(force);
    placeButtons(force);
}

void WarpManip::placeButtons(bool force)
{
    const ilTile r = frame.boundingRect(true);
    const float y = float(r.y) + float(r.ny) * 0.5f;
    WarpHandle& ok = handle(kWarpOkButton);
    ok.setPosition(Vec3f(float(r.x + r.nx) + kButtonDistance, y, 0), false);
    ok.update(force);
    WarpHandle& cancel = handle(kWarpCancelButton);
    cancel.setPosition(Vec3f(float(r.x) - kButtonDistance, y, 0), false);
    cancel.update(force);
}

bool WarpManip::penUp(float x, float y)
{
    if (!isLive())
        return false;
    showGrips(true, false);
    frame.setCentreVisible(false);
    frame.update(false);
    showButtons(true, false);
    refresh();
    const int pressed = activeType;
    setActive(activeType, 1);
    int releaseType = kWarpNone;
    hitTest(x, y, releaseType);
    if (isButton(pressed)) {
        // A button acts only when the pen is released on it.
        if (releaseType == pressed && tool)
            tool->finishLater(pressed == kWarpOkButton, true);
        return true;
    }
    commitDrag();
    axisLock = 0;
    updateBiasHandle();
    return true;
}

void WarpManip::commitDrag()
{
    if (!engine)
        return;
    engine->updateView();
    if (pendingCommand) {
        after = new ZnWarpCommandState;
        after->capture(*engine);
        addWarpCommand();
        pendingCommand = false;
    }
}

void WarpManip::constrainToAxis(bool shift, float& x, float& y)
{
    if (!shift || !(activeType == kWarpInside || isEdge(activeType) || isControlPoint(activeType)))
        return;
    if (axisLock == 0) {
        const float dx = std::fabs(x - pressPoint.x), dy = std::fabs(y - pressPoint.y);
        if (dx < 1e-6f && std::fabs(dx - dy) < 1e-6f)
            return;
        axisLock = dx < dy ? 2 : 1;
    }
    if (axisLock == 1)
        y = pressPoint.y;
    else
        x = pressPoint.x;
}

ZnWarpCommand* WarpManip::addWarpCommand()
{
    if (!after || !before || !pendingCommand)
        return nullptr;
    if (!undoGroup) {
        kyUndo::Manager* manager = kyUndo::Manager::global();
        if (!manager)
            return nullptr;
        undoGroup = manager->newGroup("WarpLayer", false);
        if (!undoGroup)
            return nullptr;
        undoGroup->setStepCount(1);
        undoGroup->setStepwise(true);
    }
    return new ZnWarpCommand(undoGroup, before.get(), after.get());
}

void WarpManip::closeUndoGroup()
{
    if (!undoGroup)
        return;
    undoGroup->setStepwise(false);
    const int n = undoGroup->commandCount();
    if (n > 1) {
        auto* first = static_cast<ZnWarpCommand*>(undoGroup->commandAt(0));
        const int index = undoGroup->currentIndex();
        auto* last = static_cast<ZnWarpCommand*>(undoGroup->commandAt(index >= 0 && index < n ? index : n - 1));
        // The merged command goes after the current one; the group drops the
        // undone ones behind it, then everything before the merged one.
        new ZnWarpCommand(undoGroup, first->before(), last->after());
        undoGroup->removeCommands(0, undoGroup->commandCount() - 1);
    }
    undoGroup->setStepCount(-1);
    undoGroup = nullptr;
}

void WarpManip::deleteUndoGroup()
{
    if (!undoGroup)
        return;
    // The manager owns the group while it lists it; deleting the group takes
    // it off the list (taking it off alone left it allocated). Without a
    // manager the group went with it.
    if (kyUndo::Manager::global())
        delete undoGroup;
    undoGroup = nullptr;
}

bool WarpManip::finishEngine(int type, bool commit, bool skipSync, bool noUndo)
{
    if (!engine || (!skipSync && !moveHandle(type, 0, 0)))
        return false;
    bool done = true;
    if (commit) {
        engine->setInteractive(false);
        engine->setFilter(WarpEngine::kLanczosFilter, 4, 4);
        ilTile box;
        // A final picture that cannot be drawn or shown is not committed:
        // the warp stays open (the user was told).
        if (!engine->prepare() || (!engine->render(box) && engine->renderStatus() != 0))
            return false;
        engine->updateView();
        done = engine->finish(true);
        if (done && !noUndo) {
            if (pendingCommand) {
                after = new ZnWarpCommandState;
                after->capture(*engine);
            }
            addWarpCommand();
            pendingCommand = false;
            closeUndoGroup();
        }
    } else {
        done = engine->finish(false);
        if (done && !noUndo)
            deleteUndoGroup();
    }
    if (done) {
        after = nullptr;
        before = nullptr;
    }
    return done;
}

void WarpManip::removeAllHandles()
{
    for (auto& entry : handles)
        entry.second.removeOverlay();
    handles.clear();
}

bool WarpManip::applyState(const ZnWarpCommandState& state)
{
    ensureView();
    ++deferred;
    const bool open = active && engine;
    std::unique_ptr<WarpEngine> temporary;
    WarpEngine* target = engine.get();
    if (!open) {
        temporary = std::make_unique<WarpEngine>();
        target = temporary.get();
    }
    state.applyTo(*target);
    bool applied = true;
    if (open) {
        setHandlePosition(kWarpLeftBottom, state.leftBottom, false, true);
        setHandlePosition(kWarpLeftTop, state.leftTop, false, true);
        setHandlePosition(kWarpRightTop, state.rightTop, false, true);
        setHandlePosition(kWarpRightBottom, state.rightBottom, false, true);
        setHandlePosition(kWarpBias, state.bias, false, true);
        biasU = target->getBias().x;
        biasV = target->getBias().y;
        setFrameCorners(state.leftTop, state.leftBottom, state.rightBottom, state.rightTop, false);
        engine->setInteractive(true);
        engine->setFilter(WarpEngine::kNearestFilter, 4, 4);
        ilTile box;
        if (engine->prepare() && (engine->render(box) || (engine->renderStatus() != 0 && engine->resultImage())))
            layerModified = true;
        engine->updateView();
    } else {
        engine = std::move(temporary);
        // The user was told why a redo could not commit.
        applied = finishEngine(kWarpLeftBottom, true, true, true);
        if (!applied)
            kyLog::printf("Warp", "the warp could not be redone\n");
        engine.reset();
    }
    --deferred;
    if (ZnSketchViewController* controller = ZnSketchViewController::current())
        controller->redraw();
    return applied;
}

void WarpManip::onViewChanged()
{
    if (!isLive())
        return;
    ++deferred;
    updateFrameFromHandles(true);
    for (int t = 0; t <= 4; ++t)
        handle(t).update(true);
    --deferred;
    refresh();
}

void WarpManip::onViewResized()
{
    frame.removeOverlays();
    onViewChanged();
}

void WarpManip::onDisplayScaleChanged()
{
    frame.removeOverlays();
    imagesLoaded = false;
    loadImages();
    onViewChanged();
}

void WarpManip::hide()
{
    if (!isLive())
        return;
    frame.setCentreVisible(false);
    showGrips(false, false);
    showButtons(false, false);
    frame.setOutlineVisible(false);
    frame.update(false);
    refresh();
}

void WarpManip::show()
{
    if (!isLive())
        return;
    frame.setCentreVisible(false);
    showGrips(true, false);
    showButtons(true, false);
    frame.setOutlineVisible(true);
    frame.update(false);
    refresh();
}

void WarpManip::refresh()
{
    if (!view || deferred > 0)
        return;
    ilTile box(0, 0, 0, 0, 0, 0);
    const auto add = [&box](const ilTile& t) {
        if (!t.empty())
            box = box.empty() ? t : ilTile::unite(box, t);
    };
    if (engine) {
        ilTile mesh;
        engine->meshBounds(mesh);
        imageBoxToViewBox(mesh);
        add(mesh);
    }
    add(frame.bounds());
    for (const auto& entry : handles)
        add(entry.second.bounds());
    if (box.empty())
        return;
    view->invalidateBox(ilTile(box.x - 5, box.y - 5, 0, box.nx + 10, box.ny + 10, 1), true);
}

void WarpManip::dumpParameters()
{
    std::printf("===== WarpManip parameters BEGIN====== \n");
    Vec3f lt, lb, rb, rt;
    if (cornersFromHandles(lt, lb, rb, rt))
        printWarpCorners("%f", lt, lb, rb, rt);
    else
        std::printf("ERROR: invalid boundary points \n");
    const WarpHandle* bias = findHandle(kWarpBias);
    const Vec3f b = bias ? bias->position(true) : Vec3f();
    std::printf("Bias: (%f, %f) \n", double(b.x), double(b.y));
    std::printf("===== WarpManip parameters END====== \n");
}
