#pragma once
// ZnPaneScrollBar: the toolkit's scroll bar dressed in the panes' skin: the
// bar, its arrows, its track and the three pieces of its thumb get named
// state pictures for their orientation, loaded at the window's resolution.

#include "ui/widgets/scroll_bar.h"

class ZnPaneScrollBar : public kyUI::ScrollBar {
public:
    // Orientation 1 is vertical, any other horizontal.
    ZnPaneScrollBar(kyUI::Window* window, const std::string& name, int orientation);

    // The skin, given once the parts exist.
    void afterBuild() override;
    bool updateHook(kyUI::WindowUpdateContext& context) override;

private:
    kyUI::Window* m_owner;
};
