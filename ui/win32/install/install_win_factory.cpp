// Linked into programs only: installs the Win32 toolkit factory while the
// program is loaded, before anything asks for a window.

#include "ui/win32/win_factory.h"

namespace {

kyUI::WinFactory& installedWinFactory()
{
    static kyUI::WinFactory* factory = [] {
        auto* made = new kyUI::WinFactory;
        made->retain();
        return made;
    }();
    return *factory;
}

const bool installed = (installedWinFactory(), true);

}  // namespace
