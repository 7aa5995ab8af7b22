#pragma once
// The registry of initialised windows, in registration order and by dock
// group.

#include <map>
#include <vector>

namespace kyUI {

class Window;
class WindowVisitor;

class WindowManager {
public:
    static WindowManager& instance();

    void add(Window* window);
    void remove(Window* window);
    bool contains(Window* window) const;
    // Replaces out with the group's windows and returns how many that added
    // to its size; 0 and out untouched for a group without windows.
    int windowsOfGroup(int group, std::vector<Window*>& out) const;
    // Stops as soon as the visitor clears its continue flag.
    void forEach(WindowVisitor& visitor);
    const std::vector<Window*>& windows() const { return m_windows; }

private:
    std::vector<Window*> m_windows;
    std::map<int, std::vector<Window*>> m_groups;
};

}  // namespace kyUI
