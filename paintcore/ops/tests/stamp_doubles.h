/*
 * Gives stamp code a factory and renderers whose every call a test can inspect. Constructing a
 * RecordingRenderers hands it to SetStampRenderers; from then on its Create methods go through
 * make, which builds a RecordingRenderer and notes it in made. DrawStamp logs each position,
 * reports the box it covers and can paint it or fail on request. FakeStamp and Points supply the
 * input side, a stamp's settings and the stroke's positions.
 */
#pragma once

// Stand-ins for the stamps: a dab description with settable answers,
// renderers that record their calls and a stroke of listed points.

#include "paintcore/ops/soft_paint_ops.h"
#include "paintcore/ops/stamp_services.h"

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

struct FakeStamp : paintcore::StampView {
    ilImage* source = nullptr;
    ilImage* texture = nullptr;
    int flags = 0;
    int mode = 0;
    float radius = 2.0f;
    bool useRange = false;
    float maxOpacity = 1.0f;
    int matrixResets = 0;

    ilImage* GetPaintSourceImage() override { return source; }
    ilImage* GetTextureImage() override { return texture; }
    int GetFlags() override { return flags; }
    int GetMode() override { return mode; }
    float GetRadius() override { return radius; }
    bool GetOpacityUseRange() override { return useRange; }
    float GetMaxOpacity() override { return maxOpacity; }
    void ResetMatrix() override { ++matrixResets; }
};

// Draws each dab as a 2 x 2 box at its integer position and records it;
// with a paint word, the box of the target takes that word.
struct RecordingRenderer : paintcore::SeparableStampImpl {
    const char* kind;
    paintcore::DabCallback callback = nullptr;
    paintcore::StampView* stamp = nullptr;
    std::vector<std::pair<float, float>> dabs;
    int prepares = 0, finishes = 0;
    int prepareStatus = 0;
    // Number of dabs that succeed before DrawStamp fails; negative means no limit. With 2, the
    // third dab returns -1, yet it is already recorded and painted.
    int failAfter = -1;
    int dabWidth = 0, dabHeight = 0;
    paintcore::SoftPaintOps* ops = nullptr;
    // Borrowed, and read again at each dab, so the word must outlive the drawing.
    const uint32_t* paint = nullptr;

    explicit RecordingRenderer(const char* k) : kind(k) {}
    int DrawStamp(float x, float y, ilTile& changed) override
    {
        dabs.emplace_back(x, y);
        // The casts truncate toward zero, so 1.9 lands on 1 and -0.5 on 0. The tile is set before
        // either failure return below.
        changed = ilTile(int(x), int(y), 0, 2, 2, 1);
        if (paint && ops && ops->get_target()->fillTile(changed, paint) != 0)
            return -1;
        return (failAfter >= 0 && int(dabs.size()) > failAfter) ? -1 : 0;
    }
    int Prepare() override
    {
        ++prepares;
        return prepareStatus;
    }
    void Finish() override { ++finishes; }
    int HasStamp() override { return stamp != nullptr; }
    bool IsStamp(paintcore::StampView* s) override { return s == stamp; }
    void SetStamp(paintcore::StampView* s) override { stamp = s; }
    // Textures are dropped and GetTexture hands out an empty reference; the reported size comes
    // from dabWidth and dabHeight instead.
    void SetTexture(ilImageRef) override {}
    void ResetTexture() override {}
    int TextureWidth() override { return dabWidth; }
    int TextureHeight() override { return dabHeight; }
    void GetTexture(ilImageRef& out) override { out = ilImageRef(); }
};

struct RecordingRenderers : paintcore::StampRenderers {
    std::vector<RecordingRenderer*> made;
    int cacheClears = 0;
    // Copied into a renderer when it is made, so set these before the code under test creates one;
    // later changes don't reach existing renderers.
    int sepWidth = 0, sepHeight = 0;
    // The paint word of the renderers made from now on (none: they only record).
    const uint32_t* paint = nullptr;

    RecordingRenderers() { paintcore::SetStampRenderers(this); }
    // Puts back null and not an earlier factory, so keep one instance alive at a time.
    ~RecordingRenderers() override { paintcore::SetStampRenderers(nullptr); }

    RecordingRenderer* make(const char* kind, paintcore::SoftPaintOps* ops)
    {
        auto* r = new RecordingRenderer(kind);
        r->dabWidth = sepWidth;
        r->dabHeight = sepHeight;
        r->ops = ops;
        r->paint = paint;
        // Nothing here deletes the renderers, and this raw pointer doesn't keep one alive: read it
        // only while the renderer exists.
        made.push_back(r);
        return r;
    }
    paintcore::StampImpl* CreatePlain(paintcore::StampView*, paintcore::SoftPaintOps* ops) override
    {
        return make("plain", ops);
    }
    paintcore::SeparableStampImpl* CreateSeparable(paintcore::StampView*, paintcore::SoftPaintOps* ops) override
    {
        return make("separable", ops);
    }
    paintcore::StampImpl* CreateFeedback(paintcore::StampView*, paintcore::SoftPaintOps* ops,
                                         paintcore::DabCallback callback) override
    {
        RecordingRenderer* r = make("feedback", ops);
        r->callback = callback;
        return r;
    }
    void ClearImageCache() override { ++cacheClears; }
};

// A stroke that hands out the listed points in order.
struct Points : paintcore::PointStream {
    std::vector<std::pair<float, float>> points;
    size_t next = 0;
    bool quiet = false;
    Points(std::initializer_list<std::pair<float, float>> p) : points(p) {}
    bool QuietPoints() override { return quiet; }
    // At the end x and y keep their old values. Setting next back to 0 replays the stroke.
    bool NextPoint(float& x, float& y) override
    {
        if (next >= points.size())
            return false;
        x = points[next].first;
        y = points[next].second;
        ++next;
        return true;
    }
};
