#include "paintcore/memory/image/il_image_describe.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_image.h"

const char* ilDataTypeName(int type)
{
    switch (type) {
    case ilBit:
        return "bit";
    case ilUInt8:
        return "unsigned char";
    case ilInt8:
        return "char";
    case ilUInt16:
        return "unsigned short";
    case ilInt16:
        return "short";
    case ilUInt32:
        return "unsigned long";
    case ilInt32:
        return "long";
    case ilFloat32:
        return "float";
    case ilFloat64:
        return "double";
    default:
        return "";
    }
}

const char* ilOrderName(int order)
{
    switch (order) {
    case ilInterleaved:
        return "interleaved";
    case ilSequential:
        return "sequential";
    case ilSeparate:
        return "separate";
    default:
        return "";
    }
}

const char* ilColorModelName(int model)
{
    static const char* const names[] = {
        "grey: minimum value white",
        "grey: minimum value black",
        "RGB",
        "color index",
        "RGBA",
        "HSV",
        "CMY",
        "CMYK",
        "BGR",
        "ABGR",
        "multi-spectral",
    };
    return (model >= 1 && model <= 11) ? names[model - 1] : "unspecified";
}

const char* ilCoordSpaceName(int space)
{
    static const char* const names[] = {
        "upper-left (X varies fastest)",  "upper-right (X varies fastest)", "lower-right (X varies fastest)",
        "lower-left (X varies fastest)",  "left-upper (Y varies fastest)",  "right-upper (Y varies fastest)",
        "right-lower (Y varies fastest)", "left-lower (Y varies fastest)",
    };
    return (space >= 1 && space <= 8) ? names[space - 1] : "unspecified";
}

void ilImageDescribe(ilImage* image, const char* title, std::ostream& out)
{
    if (!image)
        return;
    image->refresh();
    if (title)
        out << title << '\n';
    out << "Dimensions (x,y,z,c):\t" << image->getXsize() << ", " << image->getYsize() << ", " << image->getZsize()
        << ", " << image->getCsize() << '\n';
    int px = 0, py = 0, pz = 0, pc = 0;
    image->getPageSize(px, py, pz, pc);
    out << "Page Size (x,y,z,c):\t" << px << ", " << py << ", " << pz << ", " << pc << '\n';
    out << "Data type:\t\t" << ilDataTypeName(image->getDataType()) << '\n';
    out << "Dimension order:\t" << ilOrderName(image->getOrder()) << '\n';
    out << "Color model:\t\t" << ilColorModelName(image->getColorModel()) << '\n';
    out << "Coordinate space:\t" << ilCoordSpaceName(image->getCoordSpace()) << '\n';
    out << "Min/Max:\t\t" << image->getMinValue(-1) << " - " << image->getMaxValue(-1) << '\n';
    out << "Fill Value:\t\t";
    const ilPixel& fill = image->getFillValue();
    for (int i = 0; i < fill.getCount(); ++i)
        out << fill.getChannel(i) << ' ';
    out << '\n';
    out.flush();
}

void ilTileDescribe(const ilTile& box, const char* title, std::ostream& out)
{
    if (title)
        out << title << '\t';
    out << "Tile (x,y,z,nx,ny,nz):\t" << box.x << ", " << box.y << ", " << box.z << ", " << box.nx << ", " << box.ny
        << ", " << box.nz << '\n';
}

void ilPointDescribe(int x, int y, const char* title, std::ostream& out)
{
    if (title)
        out << title << '\t';
    out << "(x,y):\t" << x << ", " << y << '\n';
}
