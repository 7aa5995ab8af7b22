#include "ui/rep.h"

namespace kyUI {

WindowLayoutItemRep::~WindowLayoutItemRep()
{
    m_image.reset();
    m_color.reset();
}

void WindowLayoutItemRep::setState(int state)
{
    if (state == m_state)
        return;
    m_state = state;
    invalidate();
}

void WindowLayoutItemRep::reset()
{
    m_image.reset();
    m_color.reset();
    invalidate();
}

void WindowLayoutItemRep::update(WindowLayoutItem*) { m_dirty = false; }

void WindowLayoutItemRep::setHidden(bool hidden)
{
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    invalidate();
}

GenericLayoutItemRep::GenericLayoutItemRep(const std::string& name) : WindowLayoutItemRep(name)
{
    GenericLayoutItemRep::reset();
}

void GenericLayoutItemRep::reset()
{
    WindowLayoutItemRep::reset();
    for (auto& image : m_stateImages)
        image.reset();
}

void GenericLayoutItemRep::update(WindowLayoutItem*)
{
    if (!isDirty())
        return;
    if (Color* color = stateColor())
        setColor(color);
    if (Image* image = stateImage())
        setImage(image);
    clearDirty();
}

void GenericLayoutItemRep::setStateImages(ilImage* normal, ilImage* highlighted, ilImage* pressed, ilImage* disabled)
{
    ilImage* given[4] = {normal, highlighted, pressed, disabled};
    ky::RefPtr<Image> wrapped[4];
    for (int i = 0; i < 4; ++i)
        if (given[i])
            wrapped[i] = new Image(given[i], 1.0f);
    setStateImages(wrapped[0].get(), wrapped[1].get(), wrapped[2].get(), wrapped[3].get());
}

void GenericLayoutItemRep::setStateImages(Image* normal, Image* highlighted, Image* pressed, Image* disabled)
{
    Image* given[4] = {normal, highlighted, pressed, disabled};
    for (int i = 0; i < 4; ++i)
        m_stateImages[i] = given[i];
    invalidate();
}

void GenericLayoutItemRep::setStateColors(Color* normal, Color* highlighted, Color* pressed, Color* disabled)
{
    Color* given[4] = {normal, highlighted, pressed, disabled};
    for (int i = 0; i < 4; ++i)
        m_stateColors[i] = given[i];
    invalidate();
}

Image* GenericLayoutItemRep::stateImage() const
{
    const int s = state();
    if (s >= 0 && s < 4 && m_stateImages[s])
        return m_stateImages[s].get();
    return m_stateImages[0].get();
}

Color* GenericLayoutItemRep::stateColor() const
{
    const int s = state();
    if (s >= 0 && s < 4 && m_stateColors[s])
        return m_stateColors[s].get();
    return m_stateColors[0].get();
}

}  // namespace kyUI
