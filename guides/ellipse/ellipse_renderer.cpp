#include "guides/ellipse/ellipse_renderer.h"

#include "guides/ellipse/guide_outline.h"
#include "paintcore/manager/stroke_parms.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "services/resources/resource_manager.h"

#include <cmath>
#include <vector>

namespace {

// The texture art shows the template for an ellipse of this diameter.
constexpr float kTextureDiameter = 1300.0f;

}  // namespace

void ZnPaintCoreEllipseRenderer::loadTexture()
{
    m_texture = ilImageRef();
    kyResourceManager* resources = kyResourceManager::instance();
    if (resources)
        m_texture = ilImageRef(resources->loadImage(m_geometry->imageName().c_str()));
}

void ZnPaintCoreEllipseRenderer::placeTexture(ilImage* target)
{
    if (!m_texture)
        loadTexture();
    if (!m_texture)
        return;
    const ZnEllipsePoint& c = m_geometry->centre();
    const float sx = 2.0f * std::fabs(c.x - m_geometry->leftEnd().x) / kTextureDiameter;
    const float sy = 2.0f * std::fabs(c.y - m_geometry->topEnd().y) / kTextureDiameter;
    m_placedTexture = placeGuideTexture(m_texture.get(), sx, sy, -m_geometry->rotation());
    m_pictures.markPainted(layTextureUnder(target, m_placedTexture.get()));
}

ilImageRef ZnPaintCoreEllipseRenderer::render()
{
    int width = 0, height = 0;
    m_geometry->computeImageSize(width, height);
    std::vector<ZnGuideOutlinePoint> points;
    m_geometry->outline(points);
    ZnGuideCells painted;
    ilImageRef target = m_pictures.stroke(width, height, points, true, paintcore::StrokeParms::kPath, &painted);
    if (!target || m_draft)
        return target;
    keepPictureCopy(m_outline, target.get(), painted);
    placeTexture(target.get());
    return target;
}
