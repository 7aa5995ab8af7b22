// The AVX form of the polygon shader's triangle set-up and rasteriser. Their
// templates are read under the AVX target so that their instantiations here
// are compiled for it; everything they include was read before, on the
// baseline. Without SSE2 the processor is never asked for AVX, and this form
// is the baseline's again, never taken.
#include "paintcore/memory/image/processor_features.h"
#include "paintcore/memory/resample/polygon_shader.h"
#include "paintcore/memory/resample/resample_filter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#ifdef __SSE2__
QM_AVX_CODE_BEGIN
#endif

#include "paintcore/memory/resample/polygon_shader_raster.h"

namespace paintcore {

bool PolygonShader::PrepareAvx(const ShaderVertex& a, const ShaderVertex& b, const ShaderVertex& c, Prepared& t) const
{
    return prepareOn<AvxRoad>(a, b, c, t);
}

void PolygonShader::SetUpVerticesAvx(const ShaderVertex& a, const ShaderVertex& b, const ShaderVertex& c,
                                     Prepared& t) const
{
    setUpVerticesOn<AvxRoad>(a, b, c, t);
}

bool PolygonShader::TileBlockOfAvx(const ShaderVertex& a, const ShaderVertex& b, const ShaderVertex& c,
                                   TileBlock& out) const
{
    return tileBlockOn<AvxRoad>(a, b, c, out);
}

void PolygonShader::rasteriseAvx(const Prepared& t, const TileRecord& record, void* pixels, bool fourChannels,
                                 SampleGathering* gathering) const
{
    rasteriseOn<AvxRoad>(t, record, pixels, fourChannels, gathering);
}

}  // namespace paintcore

#ifdef __SSE2__
QM_AVX_CODE_END
#endif
