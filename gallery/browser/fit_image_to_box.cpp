#include "gallery/browser/fit_image_to_box.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

void fittedSize(int w, int h, int box, int& outWidth, int& outHeight)
{
    // Sizes from a file may be anything: a picture of no pixels, or a box of
    // none, has no aspect to keep and fits as the smallest thumbnail.
    if (w < 1 || h < 1 || box < 1) {
        outWidth = outHeight = 1;
        return;
    }
    const double g = double(box) / w * h;
    if (box >= g) {
        outWidth = box;
        outHeight = int(g + 0.5);
    } else {
        outHeight = box;
        outWidth = int(w * (double(box) / h) + 0.5);
    }
    if (outWidth < 1)
        outWidth = 1;
    if (outHeight < 1)
        outHeight = 1;
}

ilImageRef fitImageToBox(ilImage* image, int box)
{
    if (!image)
        return ilImageRef();
    const int w = image->getWidth();
    const int h = image->getHeight();
    if (w < 1 || h < 1)
        return ilImageRef(image);
    int nw = 0, nh = 0;
    fittedSize(w, h, box, nw, nh);
    if (nw == w && nh == h)
        return ilImageRef(image);

    return scaleImageTo(image, nw, nh);
}

ilImageRef scaleImageTo(ilImage* image, int nw, int nh)
{
    if (!image || nw < 1 || nh < 1)
        return ilImageRef();
    const int w = image->getWidth();
    const int h = image->getHeight();
    if (w < 1 || h < 1)
        return ilImageRef();
    // The placement draws only from its own bytes, so the picture is first
    // copied into an 8-bit four-channel image.
    ilImageRef source(new ilMBMemoryImg(ilSize(w, h, 1, 4), ilUInt8, ilInterleaved));
    auto& picture = static_cast<ilMBMemoryImg&>(*source);
    picture.minifyFilter = ilFilterBilinear;
    picture.magnifyFilter = ilFilterBilinear;
    picture.copyRegion(0, 0, 0, w, h, 1, image, 0, 0, 0, nullptr, 1);
    picture.setDrawScale(float(nw) / float(w), float(nh) / float(h));

    auto* fitted = new ilMBMemoryImg(ilSize(nw, nh, 1, 4), ilUInt8, ilInterleaved);
    ilImageRef result(fitted);
    picture.resampleTransformed(0, 0, float(w), float(h), fitted->getBuffer(), nw, nh);
    return result;
}
