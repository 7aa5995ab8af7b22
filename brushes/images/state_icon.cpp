/*
 * Holds an image and a name for each of an icon's four states and turns a name into an image only
 * when that state is asked for. setImageNames marks the names that changed, image loads a marked
 * one through the shared icon manager, and loadAll does so for the four states in turn. Changes of
 * state or position end in a call to the listener; new names and images do not.
 */
#include "brushes/images/state_icon.h"

#include "brushes/images/brush_preset_icon_manager.h"
#include "services/resources/resource_manager.h"

using kyString::IString;

ZnStateIcon::ZnStateIcon(int id, int x, int y, const IString& normal, const IString& over, const IString& pressed,
                         const IString& checked, int scale)
    : m_x(x), m_y(y), m_id(id)
{
    // The stored names start out empty, so a state given an empty name is never marked and image
    // returns null for it without a search.
    setImageNames(normal, over, pressed, checked, scale);
}

ZnStateIcon::ZnStateIcon(int id, int x, int y, ilImage* normal, ilImage* over, ilImage* pressed, ilImage* checked,
                         int scale)
    : m_x(x), m_y(y), m_id(id), m_scale(scale)
{
    ilImage* images[kStates] = {normal, over, pressed, checked};
    for (int state = 0; state < kStates; ++state)
        m_images[state] = images[state];
}

void ZnStateIcon::setImageNames(const IString& normal, const IString& over, const IString& pressed,
                                const IString& checked, int scale)
{
    m_scale = scale;
    const IString* names[kStates] = {&normal, &over, &pressed, &checked};
    for (int state = 0; state < kStates; ++state) {
        if (*names[state] != m_names[state]) {
            m_names[state] = *names[state];
            m_needsLoad[state] = true;
        }
    }
}

ilImage* ZnStateIcon::image(int state)
{
    if (!isState(state))
        return nullptr;
    if (m_needsLoad[state]) {
        kyResourceManager* resources = kyResourceManager::instance();
        // The scale mode belongs to the shared resource manager, so it is saved here and put back
        // after the load; otherwise later resource loads elsewhere would use this icon's
        // resolution.
        const int previousMode = resources ? resources->scaleMode() : 0;
        if (resources)
            resources->setScaleMode(m_scale > 1 ? 1 : 0);
        m_images[state] = ZnWinBrushPresetIconManager::instance().loadImage(m_names[state]);
        // Cleared even when nothing was found, so a missing picture is not searched for on every
        // request.
        m_needsLoad[state] = false;
        if (resources)
            resources->setScaleMode(previousMode);
    }
    return m_images[state].get();
}

bool ZnStateIcon::loadAll()
{
    bool complete = true;
    // The loop goes on after a failure, so the remaining states are still loaded.
    for (int state = 0; state < kStates; ++state)
        if (!image(state) && !m_names[state].isEmpty())
            complete = false;
    return complete;
}

void ZnStateIcon::setImage(int state, ilImage* image)
{
    if (isState(state) && m_images[state].get() != image)
        m_images[state] = image;
}

void ZnStateIcon::changed()
{
    if (m_listener)
        m_listener->stateIconChanged(*this);
}

void ZnStateIcon::setState(int state)
{
    m_state = state;
    changed();
}

void ZnStateIcon::setPosition(int x, int y)
{
    m_x = x;
    m_y = y;
    changed();
}

void ZnStateIcon::setChecked(bool checked)
{
    // Stored before setState, whose notification then shows the listener both new values at once.
    m_checked = checked;
    setState(checked ? Checked : Normal);
}
