/*
 * Keeps one pane per slot, and the hidden main window behind them. The manager holds a reference
 * to each stored pane and closes a pane before letting it go. The end of the window empties the
 * manager, whose slots are made again when a pane is next stored.
 */
#include "panes/framework/pane_manager.h"

#include "panes/framework/pane.h"
#include "panes/framework/test_pane.h"
#include "ui/factory.h"

namespace {

// The hidden main window of the panes; its end takes them down.
class ZnFakeMainWindow : public kyUI::FakeMainWindow {
public:
    ~ZnFakeMainWindow() override { ZnPaneMgr::instance().destroyPanes(); }
};

ky::RefPtr<kyUI::FakeMainWindow>& fakeMainWindowHolder()
{
    static ky::RefPtr<kyUI::FakeMainWindow> holder;
    return holder;
}

}  // namespace

ZnPaneMgr::ZnPaneMgr() : m_panes(SlotCount, nullptr) {}

ZnPaneMgr::~ZnPaneMgr() { destroyPanes(); }

ZnPaneMgr& ZnPaneMgr::instance()
{
    static ZnPaneMgr manager;
    return manager;
}

ZnPane* ZnPaneMgr::at(int slot) const
{
    return slot >= 0 && slot < static_cast<int>(m_panes.size()) ? m_panes[slot] : nullptr;
}

void ZnPaneMgr::store(int slot, ZnPane* pane)
{
    // destroyPanes leaves the list empty, so it gets its slots back here.
    if (m_panes.size() < SlotCount)
        m_panes.assign(SlotCount, nullptr);
    if (slot < 0 || slot >= SlotCount)
        return;
    // Retained first, so that a pane stored over itself is not destroyed by the release below.
    pane->retain();
    if (ZnPane* old = m_panes[slot]) {
        old->close();
        old->release();
    }
    m_panes[slot] = pane;
}

ZnTestPane* ZnPaneMgr::testPane() { return paneIn<ZnTestPane>(TestPaneSlot); }

void ZnPaneMgr::destroyPanes()
{
    std::vector<ZnPane*> panes;
    // The list is emptied before any pane closes, so a lookup made during close finds null and a
    // second call has nothing to do.
    panes.swap(m_panes);
    for (ZnPane* pane : panes) {
        if (!pane)
            continue;
        pane->close();
        pane->release();
    }
}

kyUI::FakeMainWindow* createFakeMainWindow()
{
    ky::RefPtr<kyUI::FakeMainWindow>& holder = fakeMainWindowHolder();
    // One window at a time: the holder keeps it, and callers borrow the pointer until
    // releaseFakeMainWindow.
    if (holder)
        return holder.get();
    kyUI::Factory* factory = kyUI::Factory::instance();
    if (!factory)
        return nullptr;
    holder = new ZnFakeMainWindow;
    factory->setMainWindow(holder.get());
    // With a native side the window takes part in docking: its moves carry
    // the panes docked to it along.
    if (holder->impl())
        holder->createImpl();
    return holder.get();
}

void releaseFakeMainWindow() { fakeMainWindowHolder().reset(); }
