/*
 * Keeps bare pointers to windows in one ordered list and, for those with a nonzero dock group, in
 * a second list per group. Windows enter in Window::initialize and leave in their destructor, so
 * the lists own nothing.
 */
#include "ui/window_manager.h"

#include "ui/window.h"

#include <algorithm>

namespace kyUI {

WindowManager& WindowManager::instance()
{
    static WindowManager manager;
    return manager;
}

void WindowManager::add(Window* window)
{
    // A second registration is ignored, which keeps both lists free of duplicates.
    if (contains(window))
        return;
    // Group 0 means no group and gets no list.
    if (window->dockGroup() != 0)
        m_groups[window->dockGroup()].push_back(window);
    m_windows.push_back(window);
}

void WindowManager::remove(Window* window)
{
    if (window->dockGroup() != 0) {
        auto group = m_groups.find(window->dockGroup());
        if (group != m_groups.end()) {
            auto& list = group->second;
            list.erase(std::remove(list.begin(), list.end(), window), list.end());
            // Empty groups are dropped, so the map holds only groups with windows.
            if (list.empty())
                m_groups.erase(group);
        }
    }
    m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), window), m_windows.end());
}

bool WindowManager::contains(Window* window) const
{
    return std::find(m_windows.begin(), m_windows.end(), window) != m_windows.end();
}

int WindowManager::windowsOfGroup(int group, std::vector<Window*>& out) const
{
    auto found = m_groups.find(group);
    if (found == m_groups.end() || found->second.empty())
        return 0;
    const int before = static_cast<int>(out.size());
    out.clear();
    out.insert(out.end(), found->second.begin(), found->second.end());
    return static_cast<int>(out.size()) - before;
}

void WindowManager::forEach(WindowVisitor& visitor)
{
    // Walks a copy, so a visit may register windows without upsetting the loop; they wait for the
    // next pass. The copied pointers must stay valid throughout.
    const std::vector<Window*> windows = m_windows;
    for (Window* window : windows) {
        window->accept(visitor);
        if (!visitor.continueVisit)
            break;
    }
}

}  // namespace kyUI
