#pragma once
// ZnBrushPaneController: the brush pane's controller. It shows and hides the
// pane and keeps its place in the preferences, feeds the pane its brush
// cells (the quick-access brushes and the library's sets), keeps the pane in
// step with the current brush, performs brush selection and the brush and
// set commands through the palette model, and owns the marking menu of
// those commands. One process-wide object; main thread only.
#include "brush_editor/palette/brush_palette_controller.h"
#include "brush_editor/palette/brush_persistence_handler.h"
#include "foundation/core/reference_count.h"
#include "panes/framework/pane_controller.h"
#include "tools/brush/quick_access_brushes.h"

#include <memory>
#include <vector>

class ZnBrushPaneController;
class ZnBrushPaneLink;
class ZnMarkingMenu;

namespace kyUI {
class Timer;
}

// One brush cell and one brush set as the pane shows them.
using ZnBrushInfo = ZnBrushItemInfo;
using ZnBrushSetInfo = ZnBrushGroupInfo;

class IQuickAccessBrushesDataProvider {
public:
    virtual ~IQuickAccessBrushesDataProvider() = default;
    // reload re-reads the library's quick group first.
    virtual void getQuickAccessBrushes(std::vector<ZnBrushInfo>& out, bool reload) = 0;
    virtual bool getBrushGroups(std::vector<ZnBrushSetInfo>& out) = 0;
};

// The palette model as the pane uses it: no window of its own, files chosen
// through the Open and Save dialogs.
class ZnBrushPaletteControllerProxy : public ZnBrushPaletteController {
public:
    explicit ZnBrushPaletteControllerProxy(ZnBrushPaneController& pane);

    void addToolTip(int, int, int, int, const kyString::IString&) override {}
    void clearToolTips() override {}
    void destroyWindow() override {}
    bool isShown() override { return false; }
    void refresh(bool) override {}
    void fitWindow() override {}
    void syncToCurrentBrush() override {}
    bool chooseImportFile(kyString::IString& path, int kind) override;
    bool chooseExportFile(kyString::IString& path, int kind) override;
    // 10 pixels right of and below the pane's top-left corner.
    void nameEditorOrigin(int& x, int& y) override;
    w32::HWND dialogOwner() override;
    // Kind 1: the pane is rebuilt and shown as stored; kind 16: shown as
    // stored and placed again.
    void afterReset(int kind) override;

    // A handler of the test's, for the choosers; null gives the dialogs back.
    void setPersistenceHandler(ZnBrushPersistenceHandler* handler);

private:
    ZnBrushPaneController& m_pane;
    std::unique_ptr<ZnBrushPersistenceHandler> m_ownHandler;
    ZnBrushPersistenceHandler* m_handler;
};

// The brush and brush-set commands' marking menu, opened from a set's header.
class ZnBrushMM {
public:
    static constexpr int kNewBrush = 524, kDeleteBrush = 525, kCopyBrush = 526, kNewSet = 527, kDeleteSet = 528,
                         kRenameSet = 529, kImportSet = 530, kExportSet = 531;

    explicit ZnBrushMM(ZnBrushPaneController& controller);
    virtual ~ZnBrushMM();

    // Sets each item's enabled state, pops the menu up at the screen point
    // and performs the chosen command: its id, or -1.
    int show(int x, int y);
    void releaseMenu();
    ZnMarkingMenu* menu() const { return m_menu.get(); }
    // Whether the command is enabled now.
    bool isEnabled(int command);

protected:
    // The menu's modal run at the point: the chosen command or -1.
    virtual int choose(int x, int y);

private:
    void perform(int command);

    ZnBrushPaneController& m_controller;
    std::unique_ptr<ZnMarkingMenu> m_menu;
};

class ZnBrushPaneController : public ZnPaneController, public IQuickAccessBrushesDataProvider {
public:
    static constexpr double kRefreshDelay = 0.05;

    static ZnBrushPaneController& instance();
    ~ZnBrushPaneController() override;

    // The pane window hands itself over when made (null when it goes).
    void setPaneLink(ZnBrushPaneLink* link) { m_link = link; }
    ZnBrushPaneLink* paneLink() const { return m_link; }
    ZnPane* pane() override;
    void showPane() override;
    void hidePane() override;
    void closeRequested() override { hidePane(); }
    void paneMoved() override;

    void getQuickAccessBrushes(std::vector<ZnBrushInfo>& out, bool reload) override;
    bool getBrushGroups(std::vector<ZnBrushSetInfo>& out) override;

    // After every brush change while the pane UI is on.
    void onCurrentBrushChanged(bool brushEdited, bool fromEditor);
    void refresh();
    // A click on a brush cell: the brush is made current.
    void selectBrush(int brushId);
    void showCurrentBrush(bool force);
    void refreshPreview();
    void onStrokeShapeChosen();
    // A press on the canvas closes the library.
    void onPenDown();
    void rebuildPane();
    static int defaultBrush() { return 0; }
    void syncVisibility();
    int showBrushMenu(int x, int y);
    // A set header's menu: shown, and the pane brought up to date shortly
    // after a performed command.
    int runBrushSetMenu(int x, int y);
    void startRefreshTimer();
    void releaseBrushMenu();
    void showBrushEditor();
    void toggleBrushEditor();
    bool canDeleteBrushSet();
    bool canDeleteBrush();

    // The library as the pane and its layouts use it.
    bool isGroupFull(int group);
    bool groupAcceptsBrushes(int group);
    bool groupReleasesBrushes(int group);
    void groupDisplayName(kyString::IString& out, int group);
    bool renameGroup(int group, const kyString::IString& name);
    void brushKindText(kyString::IString& out, int brushId);
    void renameBrush(int brushId, const kyString::IString& name);
    bool placeQuickBrush(int brushId, int targetBrushId);
    bool moveBrush(int brushId, int group, int beforeBrushId);
    bool currentBrushExists();

    ZnBrushPaletteControllerProxy& palette() { return *m_palette; }
    ZnBrushMM& brushMenu() { return *m_brushMenu; }
    // For tests: a menu whose modal run they script.
    void setBrushMenu(std::unique_ptr<ZnBrushMM> menu) { m_brushMenu = std::move(menu); }
    kyUI::Timer* refreshTimer() const { return m_refreshTimer.get(); }

    void onRefreshTimer(kyUI::Timer*);

private:
    ZnBrushPaneController();

    std::unique_ptr<ZnBrushPaletteControllerProxy> m_palette;
    std::unique_ptr<ZnBrushMM> m_brushMenu;
    ky::RefPtr<kyUI::Timer> m_refreshTimer;
    ZnBrushPaneLink* m_link = nullptr;
};
