/*
 * Implements the counted lifetime of a preset, its copying, the choice of its shown name and icon,
 * and its XML form. Name and icon are looked up through an ordered list of sources, where what the
 * user set comes before what the preset was built with. Writing puts the current record first and
 * the factory record inside a nested element, which is how the reader tells the two apart.
 */
#include "brushes/library/brush_preset.h"

#include "brushes/library/brush_icon_provider.h"
#include "brushes/library/localized_text.h"
#include "foundation/xml/xml_writer.h"

using kyString::IString;

void ZnBrushPreset::unref()
{
    if (--m_refCount == 0)
        delete this;
}

// The copy starts with a count of 0 whatever this preset's count is, so the caller must put it
// under a hold or it is never freed.
ZnBrushPreset* ZnBrushPreset::clone() const
{
    ZnBrushPreset* copy = new ZnBrushPreset();
    copy->m_current = m_current;
    copy->m_factory = m_factory;
    copy->m_iconName = m_iconName;
    copy->m_name = m_name;
    return copy;
}

// Overwrites both records, so per-preset changes such as a command id go into current() after this
// call; the factory record then keeps the value that came with parameters.
void ZnBrushPreset::setParameters(const kyBrushPresetParameters& parameters)
{
    m_current = parameters;
    m_factory = parameters;
}

IString ZnBrushPreset::displayName() const
{
    if (!m_current.personalizedName.isEmpty())
        return m_current.personalizedName;
    if (!m_name.isEmpty())
        return localizedText(m_name);
    if (m_current.mediaType == CustomMedia)
        return localizedText(IString(u"Do-It-Yourself Brush"));
    return localizedText(m_current.mediaTypeKey());
}

void ZnBrushPreset::loadIcon(IString& normal, IString& hover, IString& pressed) const
{
    ZnBrushIconProvider& icons = ZnBrushIconProvider::instance();
    auto take = [&](const ZnIconFileNames& names) {
        normal = names.normal;
        hover = names.over;
        pressed = names.pressed;
    };
    // The personalized and texture icons are taken only if their normal image can be loaded;
    // otherwise the search goes on. The two later sources are taken without that check.
    if (!m_current.personalizedIcon.isEmpty()) {
        ZnIconFileNames names = icons.iconFileNames(m_current.personalizedIcon);
        if (icons.canLoad(names.normal))
            return take(names);
    }
    if (m_current.useTextureIcon && !m_current.customBrushName.isEmpty()) {
        ZnIconFileNames names = icons.textureIconFileNames(m_current.customBrushName);
        if (icons.canLoad(names.normal))
            return take(names);
    }
    if (!m_iconName.isEmpty())
        return take(icons.iconFileNames(m_iconName));
    if (m_current.mediaType >= 0 && m_current.mediaType <= CustomMedia)
        take(icons.paletteIconFileNames(m_current));
}

bool ZnBrushPreset::writeParameters(kyXML::XMLWriter& writer, const kyBrushPresetParameters& parameters) const
{
    return writePresetParameters(writer, parameters);
}

bool ZnBrushPreset::write(kyXML::XMLWriter& writer) const
{
    return writeBrushElement(writer, m_name, m_current, m_factory);
}

bool writeBrushElement(kyXML::XMLWriter& writer, const IString& name, const kyBrushPresetParameters& current,
                       const kyBrushPresetParameters& factory)
{
    // Each call stands to the left of "&& ok", so it runs even after a failure and the elements
    // stay balanced, while one failure still makes the result false.
    bool ok = writer.startElement(IString(u"brush"));
    ok = writer.writeAttribute(IString(u"name"), name) && ok;
    ok = writePresetParameters(writer, current) && ok;
    ok = writer.startElement(IString(u"default")) && ok;
    ok = writePresetParameters(writer, factory) && ok;
    ok = writer.endElement() && ok;
    return writer.endElement() && ok;
}
