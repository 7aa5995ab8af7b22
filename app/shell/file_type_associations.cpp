/*
 * Ties image file types to the program through a table of extensions and keeps one flag per type.
 * The constructor fills the table, reads the current state into the flags and then registers for
 * preference resets. The type setters update a flag and apply the change extension by extension,
 * and a full reset rebuilds the table and goes through the same setters.
 */
#include "app/shell/file_type_associations.h"

#include <map>

namespace {

const std::initializer_list<const char16_t*> kTiff = {u".tif", u".tiff"};
const std::initializer_list<const char16_t*> kJpeg = {u".jpg", u".jpe", u".jpeg"};

}  // namespace

ZnWinFileTypeAssociations::ZnWinFileTypeAssociations()
{
    fillTable();
    readStates();
    // Registered last, so a reset cannot reach a table that is still empty.
    registerHandler(this);
}

ZnWinFileTypeAssociations::~ZnWinFileTypeAssociations() { unregisterHandler(this); }

void ZnWinFileTypeAssociations::fillTable()
{
    struct Row {
        const char16_t* extension;
        const char16_t* progId;
        const char16_t* previousHandler;
    };
    static const Row rows[] = {
        {u".tif", u"Quillmarch2.Image.TIFF", u"TIFImage.document"},
        {u".tiff", u"Quillmarch2.Image.TIFF", u"TIFImage.document"},
        {u".png", u"Quillmarch2.Image.PNG", u"pngfile"},
        {u".gif", u"Quillmarch2.Image.GIF", u"giffile"},
        {u".bmp", u"Quillmarch2.Image.BMP", u"Paint.Picture"},
        {u".jpg", u"Quillmarch2.Image.JPEG", u"jpegfile"},
        {u".jpeg", u"Quillmarch2.Image.JPEG", u"jpegfile"},
        {u".jpe", u"Quillmarch2.Image.JPEG", u"jpegfile"},
    };
    // Cleared first so that a second call, as in beforeReset, does not add the rows again.
    m_table.clear();
    for (const Row& row : rows)
        m_table.addExtension(row.extension, row.progId, row.previousHandler);
    m_tiff = m_png = m_gif = m_bmp = m_jpeg = false;
}

void ZnWinFileTypeAssociations::readStates()
{
    m_tiff = m_table.isAssociated(u".tif");
    m_png = m_table.isAssociated(u".png");
    m_gif = m_table.isAssociated(u".gif");
    m_bmp = m_table.isAssociated(u".bmp");
    m_jpeg = m_table.isAssociated(u".jpeg");
}

bool ZnWinFileTypeAssociations::canChangeAll(std::initializer_list<const char16_t*> extensions) const
{
    for (const char16_t* extension : extensions)
        if (!m_table.canChangeAssociation(extension))
            return false;
    return true;
}

bool ZnWinFileTypeAssociations::canChangeTiff() const { return canChangeAll(kTiff); }
bool ZnWinFileTypeAssociations::canChangeJpeg() const { return canChangeAll(kJpeg); }
bool ZnWinFileTypeAssociations::canChangePng() const { return canChangeAll({u".png"}); }
bool ZnWinFileTypeAssociations::canChangeGif() const { return canChangeAll({u".gif"}); }
bool ZnWinFileTypeAssociations::canChangeBmp() const { return canChangeAll({u".bmp"}); }

bool ZnWinFileTypeAssociations::setAssociation(const kyString::IString& extension, bool on)
{
    // The map has a single entry, so the result belongs to this extension alone; a result other
    // than Done counts as failure.
    return m_table.applyAll(std::map<kyString::IString, bool>{{extension, on}}) == kyWinFileAssociations::Done;
}

bool ZnWinFileTypeAssociations::setAll(std::initializer_list<const char16_t*> extensions, bool on)
{
    // Nothing is rolled back: if .jpg succeeds and .jpe fails, .jpg stays changed and .jpeg is not
    // tried.
    for (const char16_t* extension : extensions)
        if (!setAssociation(extension, on))
            return false;
    return true;
}

bool ZnWinFileTypeAssociations::setTiffAssociated(bool on)
{
    m_tiff = on;
    return setAll(kTiff, on);
}

bool ZnWinFileTypeAssociations::setJpegAssociated(bool on)
{
    m_jpeg = on;
    return setAll(kJpeg, on);
}

bool ZnWinFileTypeAssociations::setPngAssociated(bool on)
{
    m_png = on;
    return setAll({u".png"}, on);
}

bool ZnWinFileTypeAssociations::setGifAssociated(bool on)
{
    m_gif = on;
    return setAll({u".gif"}, on);
}

bool ZnWinFileTypeAssociations::setBmpAssociated(bool on)
{
    m_bmp = on;
    return setAll({u".bmp"}, on);
}

void ZnWinFileTypeAssociations::beforeReset(int kind)
{
    // A bit test, so combined kinds work: 12 contains the 8 and goes on, 4 returns.
    if (!(kind & kResetAll))
        return;
    // This also sets the flags to false, which is why the four calls below that pass a flag switch
    // their types off. Calling readStates in between would keep types that are now associated
    // switched on.
    fillTable();
    setTiffAssociated(true);
    setJpegAssociated(m_jpeg);
    setGifAssociated(m_gif);
    setBmpAssociated(m_bmp);
    setPngAssociated(m_png);
}
