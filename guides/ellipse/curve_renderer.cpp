#include "guides/ellipse/curve_renderer.h"

#include "guides/ellipse/guide_outline.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/stroke_parms.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "services/resources/resource_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

void ZnPaintCoreCurveRenderer::loadTexture()
{
    m_texture = ilImageRef();
    m_textureName = m_geometry->textureName();
    if (kyResourceManager* resources = kyResourceManager::instance())
        m_texture = ilImageRef(resources->loadImage(m_textureName.c_str()));
}

void ZnPaintCoreCurveRenderer::placeTexture(ilImage* target)
{
    if (!m_texture || !(m_textureName == m_geometry->textureName()))
        loadTexture();
    if (!m_texture)
        return;
    ilImageRef working = m_texture;
    if (m_geometry->isFlipped()) {
        // Rows mirrored left to right.
        auto* copy = duplicate(m_texture.get());
        // Without a copy to mirror, an unmirrored texture would be wrong:
        // none is laid this time and the next render tries again.
        if (!copy) {
            m_placedTexture = ilImageRef();
            return;
        }
        working = ilImageRef(copy);
        const int w = copy->getXsize(), h = copy->getYsize();
        auto* words = static_cast<std::uint32_t*>(copy->getBuffer());
        for (int y = 0; y < h; ++y)
            std::reverse(words + std::size_t(y) * std::size_t(w), words + std::size_t(y + 1) * std::size_t(w));
    }
    const float scale = m_geometry->scale() / m_geometry->imageScale();
    const float degrees = float(double(m_geometry->rotation()) * 57.29577951308232);
    m_placedTexture = placeGuideTexture(working.get(), scale, scale, degrees);
    m_pictures.markPainted(layTextureUnder(target, m_placedTexture.get()));
}

ilImageRef ZnPaintCoreCurveRenderer::render()
{
    std::vector<ZnCurvePoint> samples;
    m_geometry->sample(samples, 0.0f, m_draft);
    if (samples.empty())
        return ilImageRef();
    float extentX = 0.0f, extentY = 0.0f;
    for (const ZnCurvePoint& p : samples) {
        extentX = std::max(extentX, std::fabs(p.x));
        extentY = std::max(extentY, std::fabs(p.y));
    }
    const int w = int(2.0f * extentX + 0.5f), h = int(2.0f * extentY + 0.5f);
    const int64_t width = int64_t(w) + 2 * kMargin, height = int64_t(h) + 2 * kMargin;
    if (width > INT32_MAX || height > INT32_MAX ||
        !paintcore::PaintManager::Instance().IsImageSizeAllowed(int(width), int(height)))
        return ilImageRef();
    // The curve's centre at the picture's centre.
    const float dx = float(w / 2 + kMargin), dy = float(h / 2 + kMargin);
    std::vector<ZnGuideOutlinePoint> points;
    points.reserve(samples.size());
    for (const ZnCurvePoint& p : samples)
        points.push_back({p.x + dx, p.y + dy, false, false});
    ZnGuideCells painted;
    ilImageRef target =
        m_pictures.stroke(int(width), int(height), points, true, paintcore::StrokeParms::kPath, &painted);
    if (!target || m_draft)
        return target;
    keepPictureCopy(m_outline, target.get(), painted);
    placeTexture(target.get());
    return target;
}
