/*
 * Gives pane items the picture or colour for the state they are in. The image and colour reps
 * choose theirs at update, when dirty, and then let the base class go on. The generic rep fills a
 * cache from its names when a picture is asked for. The multi-look rep holds several generic reps,
 * takes over the names of the selected one and caches the pictures it returns. Named pictures are
 * loaded only when their state is needed.
 */
#include "panes/framework/pane_item_reps.h"

#include "foundation/strings/cstring.h"
#include "panes/framework/pane_helpers.h"
#include "ui/layout_item.h"

#include <string>

namespace {

std::string imageRepName(int id) { return "ZnPaneItemImageRep." + std::to_string(id); }

}  // namespace

ZnPaneItemImageRep::ZnPaneItemImageRep(int id, const kyString::IString& normal, const kyString::IString& over,
                                       const kyString::IString& pressed, const kyString::IString& disabled)
    : WindowLayoutItemRep(imageRepName(id)), m_id(id)
{
    // Only marks the names for loading; no picture is loaded yet.
    setImageNames(normal, over, pressed, disabled);
}

ZnPaneItemImageRep::ZnPaneItemImageRep(int id, ilImage* normal, ilImage* over, ilImage* pressed, ilImage* disabled)
    : WindowLayoutItemRep(imageRepName(id)), m_id(id)
{
    ilImage* given[4] = {normal, over, pressed, disabled};
    for (int i = 0; i < 4; ++i)
        if (given[i])
            m_images[i] = new kyUI::Image(backBufferCopy(given[i]), 1.0f);
}

void ZnPaneItemImageRep::reset()
{
    WindowLayoutItemRep::reset();
    // The old pictures stay in their slots until stateImage loads over them, so only states that
    // are asked for are loaded again.
    for (bool& flag : m_reload)
        flag = true;
}

void ZnPaneItemImageRep::update(kyUI::WindowLayoutItem* item)
{
    // Chosen before the base update, so that it already finds the new picture.
    if (isDirty())
        setImage(stateImage(state()));
    WindowLayoutItemRep::update(item);
}

void ZnPaneItemImageRep::setImageNames(const kyString::IString& normal, const kyString::IString& over,
                                       const kyString::IString& pressed, const kyString::IString& disabled)
{
    const kyString::IString* given[4] = {&normal, &over, &pressed, &disabled};
    bool changed = false;
    for (int i = 0; i < 4; ++i) {
        // An unchanged name keeps its loaded picture, and a call that changes nothing does not
        // mark the rep.
        if (m_names[i] == *given[i])
            continue;
        m_names[i] = *given[i];
        m_reload[i] = true;
        changed = true;
    }
    if (changed)
        invalidate();
}

kyUI::Image* ZnPaneItemImageRep::stateImage(int state)
{
    // The mask keeps the index within the four slots: 5 becomes 1.
    const int s = state & 3;
    if (m_reload[s]) {
        m_images[s] = loadToolkitImage(m_names[s].c_str());
        // Cleared even when no picture was found, so a missing one is not looked up again until
        // its name changes or the rep is reset.
        m_reload[s] = false;
    }
    return m_images[s].get();
}

void ZnPaneItemImageRep::setStateImage(int state, ilImage* image)
{
    const int s = state & 3;
    // A new wrapper: the one there may be a shared resource picture.
    ilImage* turned = backBufferCopy(image);
    m_images[s] = turned ? new kyUI::Image(turned, 1.0f) : nullptr;
    // A load still pending for the name must not replace this picture. The name itself is kept, so
    // after a reset the named picture is loaded again.
    m_reload[s] = false;
    invalidate();
}

// Expects 0 to 1: 0.5 gives 128 and 1 gives 255. The mask wraps rather than clamps, so 1.01 would
// become 258 and then 2.
int ZnPaneItemColorRep::channelByte(float channel) { return static_cast<int>(channel * 255.0f + 0.5f) & 0xFF; }

ZnPaneItemColorRep::ZnPaneItemColorRep(int id, const kyColorRGBA& color)
    : WindowLayoutItemRep(imageRepName(id)), m_id(id)
{
    ky::RefPtr<kyUI::Color> one;
    kyUI::makeColor(one, channelByte(color.r), channelByte(color.g), channelByte(color.b), channelByte(color.a));
    // The four slots share one colour object.
    for (auto& slot : m_colors)
        slot = one;
}

ZnPaneItemColorRep::ZnPaneItemColorRep(int id, kyUI::Color* normal, kyUI::Color* over, kyUI::Color* pressed,
                                       kyUI::Color* disabled)
    : WindowLayoutItemRep(imageRepName(id)), m_id(id)
{
    kyUI::Color* given[4] = {normal, over, pressed, disabled};
    for (int i = 0; i < 4; ++i)
        m_colors[i] = given[i];
}

void ZnPaneItemColorRep::update(kyUI::WindowLayoutItem* item)
{
    if (isDirty())
        setColor(m_colors[state() & 3].get());
    WindowLayoutItemRep::update(item);
}

ZnPaneGenericItemRep::ZnPaneGenericItemRep(const std::string& name) : GenericLayoutItemRep(name) {}

// The names are kept, so an emptied slot is loaded again when next asked for.
void ZnPaneGenericItemRep::dropCache()
{
    for (auto& image : m_cache)
        image.reset();
}

void ZnPaneGenericItemRep::reset()
{
    GenericLayoutItemRep::reset();
    dropCache();
}

void ZnPaneGenericItemRep::setStateColors(kyUI::Color* normal, kyUI::Color* over, kyUI::Color* pressed,
                                          kyUI::Color* disabled)
{
    // Kept here as well as handed to the base class, because stateColorFor reads this array.
    kyUI::Color* given[4] = {normal, over, pressed, disabled};
    for (int i = 0; i < 4; ++i)
        m_colors[i] = given[i];
    GenericLayoutItemRep::setStateColors(normal, over, pressed, disabled);
}

void ZnPaneGenericItemRep::setImageNames(const kyString::IString& normal, const kyString::IString& over,
                                         const kyString::IString& pressed, const kyString::IString& disabled)
{
    m_names[0] = normal;
    m_names[1] = over;
    m_names[2] = pressed;
    m_names[3] = disabled;
    invalidate();
}

kyUI::Image* ZnPaneGenericItemRep::stateImageFor(int state)
{
    const int s = state & 3;
    // A name without a picture leaves the slot empty and is looked up again at the next call.
    if (!m_cache[s] && m_names[s].length() > 0)
        m_cache[s] = loadToolkitImage(m_names[s].c_str());
    // The argument decides what is loaded, the rep's own state what is returned: stateImageFor(1)
    // in state 2 loads 1 but returns the picture of 2, or of 0 when 2 is not cached.
    const int current = this->state() & 3;
    return m_cache[current] ? m_cache[current].get() : m_cache[0].get();
}

kyUI::Image* ZnPaneGenericItemRep::stateImage() const
{
    // Loading fills the cache only; what the rep shows stays the same.
    return const_cast<ZnPaneGenericItemRep*>(this)->stateImageFor(state());
}

void ZnMultiStateGenericItemRep::setState(int state)
{
    // All looks follow, not just the selected one, since a look answers stateImage by its own
    // state and may be selected later.
    for (auto& look : m_looks)
        look->setState(state);
    ZnPaneGenericItemRep::setState(state);
}

void ZnMultiStateGenericItemRep::reset()
{
    for (auto& look : m_looks)
        look->reset();
    ZnPaneGenericItemRep::reset();
}

kyUI::Image* ZnMultiStateGenericItemRep::stateImageFor(int state)
{
    const int s = state & 3;
    if (cached(s))
        return cached(s);
    if (m_selected < 0 || m_selected >= lookCount())
        return nullptr;
    kyUI::Image* image = m_looks[m_selected]->stateImage();
    cache(s, image);
    return image;
}

void ZnMultiStateGenericItemRep::selectStateRep(int index)
{
    // An index outside the list keeps the present look.
    if (index < 0 || index >= lookCount())
        return;
    m_selected = index;
    ZnPaneGenericItemRep* look = m_looks[index].get();
    ZnPaneGenericItemRep::setImageNames(look->imageName(0), look->imageName(1), look->imageName(2), look->imageName(3));
    setImage(nullptr);
    setColor(nullptr);
    // setImageNames leaves the cache alone, so without this stateImageFor would go on answering
    // with the former look's pictures.
    dropCache();
    kyUI::Color* normal = look->stateColorFor(0);
    setStateColors(normal, normal, normal, normal);
    invalidate();
}

void setItemImages(kyUI::WindowLayoutItem* item, const kyString::IString& normal, const kyString::IString& over,
                   const kyString::IString& pressed, const kyString::IString& disabled, bool tiled)
{
    if (!item)
        return;
    // A rep of another kind is replaced. The fill mode is set only on a new rep, so tiled changes
    // nothing for an item that already has a ZnPaneGenericItemRep.
    auto* rep = dynamic_cast<ZnPaneGenericItemRep*>(item->rep());
    if (!rep) {
        rep = new ZnPaneGenericItemRep(item->name() + "Rep");
        if (tiled)
            rep->setFillMode(kyUI::GenericLayoutItemRep::Stretched);
        item->setRep(rep);
    }
    rep->setImageNames(normal, over, pressed, disabled);
}
