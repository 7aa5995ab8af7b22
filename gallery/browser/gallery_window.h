#pragma once
// ZnGalleryWindow: the modal 820 x 620 gallery pane in which the user opens
// one of their works or saves the sketch as a work. It shows the current
// data provider's works as framed thumbnails in a scrolling list, the
// selected work's details, and an operation panel ("Go to Local Browser",
// Cancel, Open or Save; Delete when opening, name, format and options when
// saving). Its controller sets the mode, runs it and reads the chosen path;
// the providers report changes through the observer interface, which only
// queues them: a 0.1 s timer on the pane's thread applies them together.
#include "gallery/browser/gallery_change_queue.h"
#include "gallery/browser/gallery_data_provider_observer.h"
#include "panes/framework/pane.h"

#include <map>

namespace kyUI {
class EditBox;
class ScrollBar;
class Timer;
class WindowLayout;
}  // namespace kyUI
class ZnGalleryWindowController;
class ZnPaneDropList;
class ZnPaneScrollBar;
class ZnPaneScrolledLayoutManager;
class ZnPanTextItem;
class ZnWorksItemInfoLayout;
class ZnWorksItemLayout;
class ZnWorksLineGroupLayout;

class ZnGalleryWindow : public IGalleryDataProviderObserver, public ZnPane {
public:
    enum Mode { OpenMode = 0, SaveMode = 1 };
    // Results of the modal run.
    enum Result { GoToLocalBrowser = -1, Cancelled = 0, Accepted = 1 };
    static const int kWidth = 820;
    static const int kHeight = 620;
    // The visible height of the works list.
    static const int kListHeight = 429;

    ZnGalleryWindow();
    ~ZnGalleryWindow() override;

    // The one pane of the process, made by the pane manager on first request.
    static ZnGalleryWindow* instance();

    void setMode(int mode);
    int mode() const { return m_mode; }
    kyString::IString path() const { return m_path; }

    // Any thread: queues the notice and returns.
    void itemChanged(const kyString::IString& name, int kind) override;
    ZnGalleryChangeQueue& changeQueue() { return m_changeQueue; }

    // The toolkit's and the pane framework's hooks.
    void beforeCreate() override;
    void afterCreate(kyUI::Window* window) override;
    void onShown() override;
    void onHiding() override;
    bool savedFrame(kyUI::Rectangle& frame) override;
    bool isDragHandle(kyUI::WindowLayoutItem* item) override;
    bool itemEntered(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item) override;
    bool itemLeft(kyUI::MouseEvent* event, kyUI::WindowLayoutItem* item) override;
    bool mousePressed(kyUI::MouseEvent& event) override;
    bool mouseDoubleClicked(kyUI::MouseEvent& event) override;
    bool mouseReleased(kyUI::MouseEvent& event) override;
    bool wheelMoved(kyUI::WheelEvent& event) override;
    // A works item is redrawn only where the list shows it; an item of the
    // operation panel redraws the whole panel, whose background lies under it.
    void invalidateItem(kyUI::WindowLayoutItem* item, bool updateNow, bool wholeWindow) override;
    // The pane's layouts carry its pictures: each is drawn after its update,
    // a works item only within the list's visible rectangle.
    bool afterRootUpdate(kyUI::WindowUpdateContext& context, kyUI::WindowLayout* layout) override;

    // The steps the pane's events run, open to tests.
    void selectItem(ZnWorksItemLayout* item);
    bool onOK();
    void onDelete();
    void onFormatSelected(int index);
    void onEditTextChanged(kyUI::EditBox* editBox);
    void onTimer(kyUI::Timer* timer);
    void onScroll(kyUI::ScrollBar* scrollBar, double fraction);
    void refresh();

    // The built items (null before the layout exists).
    ZnWorksLineGroupLayout* lineGroup() const { return m_lineGroup; }
    ZnWorksItemInfoLayout* infoBar() const { return m_infoBar; }
    ZnWorksItemLayout* selection() const { return m_selection; }
    kyUI::EditBox* editBox() const { return m_editBox.get(); }
    ZnPaneDropList* formatList() const { return m_formatList; }
    ZnPaneScrollBar* scrollBar() const { return m_scrollBar; }
    kyUI::WindowLayout* okButton() const { return m_okButton; }
    kyUI::WindowLayoutItem* deleteButton() const { return m_deleteButton; }
    kyUI::WindowLayout* optionsButton() const { return m_optionsButton; }
    kyUI::WindowLayout* cancelButton() const { return m_cancelButton; }
    kyUI::WindowLayout* goToLocalButton() const { return m_goToLocalButton; }
    kyUI::WindowLayout* openOperation() const { return m_openOperation; }
    kyUI::WindowLayout* saveOperation() const { return m_saveOperation; }
    ZnPanTextItem* okText() const { return m_okText; }
    const kyString::IString& formatKey() const { return m_formatKey; }
    static int defaultFormatIndex();
    bool viewport(kyUI::Rectangle& rect) const;

private:
    ZnGalleryWindowController* galleryController();
    void applyMode();
    void buildLayout();
    void buildFrame();
    void buildSaveOperation();
    void buildFormatList(kyUI::WindowLayout* holder);
    void updateEditBox();
    void resetOnHide();
    void reloadItems();
    void refreshItems();
    void resetScrollBar();
    void syncScrollBar();
    void setItemEnabled(kyUI::WindowLayoutItem* item, bool enabled, bool redraw);
    void setOKEnabled(bool enabled, bool redraw);
    void setDeleteEnabled(bool enabled, bool redraw);
    void setOptionsEnabled(bool enabled, bool redraw);
    void redraw(kyUI::WindowLayoutItem* item);
    int contentHeight() const;
    // The item a release or click lands on: the hovered one, when the point
    // lies inside it.
    bool inside(kyUI::MouseEvent& event, kyUI::WindowLayoutItem* item);

    kyUI::WindowLayout* m_root = nullptr;
    kyUI::WindowLayout* m_middleArea = nullptr;
    kyUI::WindowLayout* m_background = nullptr;
    kyUI::WindowLayout* m_title = nullptr;
    ZnWorksItemInfoLayout* m_infoBar = nullptr;
    kyUI::WindowLayout* m_worksContainer = nullptr;
    ZnWorksLineGroupLayout* m_lineGroup = nullptr;
    ZnPaneScrollBar* m_scrollBar = nullptr;
    kyUI::WindowLayout* m_operationPanel = nullptr;
    kyUI::WindowLayout* m_goToLocalButton = nullptr;
    kyUI::WindowLayout* m_openOrSave = nullptr;
    kyUI::WindowLayout* m_openOperation = nullptr;
    kyUI::WindowLayoutItem* m_deleteButton = nullptr;
    kyUI::WindowLayout* m_saveOperation = nullptr;
    kyUI::WindowLayout* m_editorLayout = nullptr;
    ky::RefPtr<kyUI::EditBox> m_editBox;
    ZnPaneDropList* m_formatList = nullptr;
    kyUI::WindowLayout* m_optionsButton = nullptr;
    ZnPanTextItem* m_optionsText = nullptr;
    kyUI::WindowLayout* m_cancelButton = nullptr;
    kyUI::WindowLayout* m_okButton = nullptr;
    ZnPanTextItem* m_okText = nullptr;
    ZnWorksItemLayout* m_selection = nullptr;
    int m_mode = SaveMode;
    kyString::IString m_path;
    ky::RefPtr<ZnPaneScrolledLayoutManager> m_scrolledLayouts;
    ky::RefPtr<kyUI::Timer> m_timer;
    ZnGalleryChangeQueue m_changeQueue;
    bool m_firstShow = true;
    kyString::IString m_formatKey;
    std::map<int, kyString::IString> m_formatIndexMap;
    kyRTB::Signal m_tracking;
};
