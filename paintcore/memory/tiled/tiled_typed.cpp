/*
 * Instantiates TypedImage for the pixel types the header declares extern.
 */
#include "paintcore/memory/tiled/tiled_typed.h"

namespace kyTiledImage {

template class TypedImage<kyImage::Byte4>;
template class TypedImage<unsigned char>;

}  // namespace kyTiledImage
