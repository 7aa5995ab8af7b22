/*
 * Builds a pane of fixed size and points its browser at the stored page. beforeCreate nests the
 * layouts: the root holds the side shadows and a middle column, the column holds the top and
 * bottom shadows and the background, and the background holds the title bar and the browser's
 * container. The members keep references to these parts for later look-ups. The page is loaded
 * when the pane is shown and again when the scale changes.
 */
#include "gallery/notifications/notification_pane.h"

#include "gallery/notifications/notification_pane_controller.h"
#include "panes/framework/pane_item_reps.h"
#include "ui/factory.h"
#include "ui/layout.h"
#include "ui/native_control.h"

namespace {

constexpr int kShadow = 14;
constexpr int kInnerWidth = ZnNotificationPane::kWidth - 2 * kShadow;    // 608
constexpr int kInnerHeight = ZnNotificationPane::kHeight - 2 * kShadow;  // 628
// The title's 20 and the browser's square of 608 fill the inner height of 628 exactly, so a change
// to one needs a change to the other.
constexpr int kTitleHeight = 20;
constexpr int kCloseX = 588;
// The margin below the close button is 20 - 3 - closeButtonSize, so a button larger than 17 would
// make it negative.
constexpr int kCloseY = 3;

// The same picture in all four states.
ZnPaneGenericItemRep* pictureRep(const char* name, const char16_t* picture, int fillMode = 0)
{
    auto* rep = new ZnPaneGenericItemRep(name);
    rep->setImageNames(picture, picture, picture, picture);
    rep->setFillMode(fillMode);
    return rep;
}

kyUI::WindowLayoutItem* sized(kyUI::WindowLayoutItem* item, int width, int height)
{
    // The item is handed back so that a picture or flag can be set in the same statement.
    item->setSize(width, height);
    return item;
}

}  // namespace

ZnNotificationPane::ZnNotificationPane() = default;
ZnNotificationPane::~ZnNotificationPane() = default;

kyUI::Rectangle ZnNotificationPane::centredOn(const kyUI::Rectangle& f)
{
    // A main frame at (100, 50) of 1000 x 800 gives x = 100 + 364 / 2 = 282 and y = 50 + 144 / 2 =
    // 122. For a smaller main window the offset is negative and the pane overhangs it: a width of
    // 600 gives -18.
    return kyUI::Rectangle(f.x() + (f.width() - kWidth) / 2, f.y() + (f.height() - kHeight) / 2, kWidth, kHeight);
}

bool ZnNotificationPane::defaultFrame(kyUI::Rectangle& frame) const
{
    kyUI::Window* main = kyUI::Factory::instance() ? kyUI::Factory::instance()->mainWindow() : nullptr;
    frame = centredOn(main ? main->frame() : kyUI::Rectangle(0, 0, kWidth, kHeight));
    return true;
}

bool ZnNotificationPane::defaultPosition(kyUI::Point& point)
{
    kyUI::Rectangle frame;
    // Taken from defaultFrame, so the position agrees with the one beforeCreate sets.
    defaultFrame(frame);
    point.set(frame.x(), frame.y());
    return true;
}

void ZnNotificationPane::beforeCreate()
{
    ZnPane::beforeCreate();
    kyUI::WindowLayout* paneRoot = rootLayout();

    m_root = new kyUI::WindowLayout("MyRoot", 0);
    sized(m_root.get(), kWidth, kHeight);
    paneRoot->appendItem(m_root.get());

    m_leftShadow = new kyUI::WindowLayoutItem("LeftShadow");
    sized(m_leftShadow.get(), kShadow, kHeight)->setRep(pictureRep("LeftShadowRep", u"notification_border_left.png"));
    m_middle = new kyUI::WindowLayout("MiddleRootArea", 1);
    sized(m_middle.get(), kInnerWidth, kHeight);
    m_rightShadow = new kyUI::WindowLayoutItem("RightShadow");
    sized(m_rightShadow.get(), kShadow, kHeight)
        ->setRep(pictureRep("RightShadowRep", u"notification_border_right.png"));
    // The widths add up to the pane's: 14 + 608 + 14 = 636.
    m_root->appendItem(m_leftShadow.get());
    m_root->appendItem(m_middle.get());
    m_root->appendItem(m_rightShadow.get());

    // Along y the first item lies lowest: bottom shadow, background, top.
    m_topShadow = new kyUI::WindowLayoutItem("TopShadow");
    sized(m_topShadow.get(), kInnerWidth, kShadow)->setRep(pictureRep("TopShadowRep", u"notification_border_top.png"));
    m_background = new kyUI::WindowLayout("Background", 1);
    sized(m_background.get(), kInnerWidth, kInnerHeight);
    m_bottomShadow = new kyUI::WindowLayoutItem("BottomShadow");
    sized(m_bottomShadow.get(), kInnerWidth, kShadow)
        ->setRep(pictureRep("BottomShadowRep", u"notification_border_bottom.png"));
    // Each prepend goes in front of the items already there, so the bottom shadow, added last,
    // comes first and lies lowest. The heights add up to 14 + 628 + 14 = 656.
    m_middle->prependItem(m_topShadow.get());
    m_middle->prependItem(m_background.get());
    m_middle->prependItem(m_bottomShadow.get());

    m_title = new kyUI::WindowLayout("NotificationPane.Title", 0);
    sized(m_title.get(), kInnerWidth, kTitleHeight)->setHitTestable(true);
    m_title->setRep(pictureRep("TitleRep", u"gallery_title_bg.png", 1));
    // The margins place the close button at (588, 3) and keep the bar's size.
    closeButton()->setMargins(kCloseX, kTitleHeight - kCloseY - closeButtonSize,
                              kInnerWidth - kCloseX - closeButtonSize, kCloseY);
    m_title->appendItem(closeButton());
    m_browserContainer = new kyUI::WindowLayoutItem("WebBrowserContainer");
    sized(m_browserContainer.get(), kInnerWidth, kInnerWidth);
    // By the same rule the container, prepended after the title, lies below it.
    m_background->prependItem(m_title.get());
    m_background->prependItem(m_browserContainer.get());

    m_browser = new kyUI::WebBrowser("WebBrowser", this);
    // The browser gets its frame by hand and is not added to a layout here. Since y rises from the
    // bottom, (14, 14) is just inside the left and bottom shadows, where the container lies; a
    // change to the shadow or the container must be repeated here.
    m_browser->setFrame(kyUI::Rectangle(kShadow, kShadow, kInnerWidth, kInnerWidth));

    paneRoot->doLayout();
    kyUI::Rectangle frame;
    defaultFrame(frame);
    paneRoot->setPosition(frame.x(), frame.y());
    // The pointer leads into the style itself, so these writes square all four corners of the
    // pane.
    int* radii = style()->cornerRadii;
    radii[0] = radii[1] = radii[2] = radii[3] = 0;
}

bool ZnNotificationPane::afterRootUpdate(kyUI::WindowUpdateContext& context, kyUI::WindowLayout* layout)
{
    if (layout == m_title.get())
        updateItemImage(context, layout);
    return false;
}

bool ZnNotificationPane::isTitleItem(kyUI::WindowLayoutItem* item) const
{
    // The name must match the one given in beforeCreate, or the pane can no longer be dragged by
    // its title.
    return item && item->name() == "NotificationPane.Title";
}

kyUI::WindowLayoutItem* ZnNotificationPane::item(const char* name) const
{
    // The casts give the braced list a single element type. Before beforeCreate the references are
    // null and are skipped, so the result is null. The close button and the browser are not
    // searched.
    for (kyUI::WindowLayoutItem* held :
         {static_cast<kyUI::WindowLayoutItem*>(m_root.get()), m_leftShadow.get(), m_rightShadow.get(),
          static_cast<kyUI::WindowLayoutItem*>(m_middle.get()), m_topShadow.get(), m_bottomShadow.get(),
          static_cast<kyUI::WindowLayoutItem*>(m_background.get()), static_cast<kyUI::WindowLayoutItem*>(m_title.get()),
          m_browserContainer.get()})
        if (held && held->name() == name)
            return held;
    return nullptr;
}

void ZnNotificationPane::navigate()
{
    // Null until beforeCreate has run; a scale change before then loads nothing.
    if (m_browser)
        m_browser->navigate(ZnNotificationPaneController::instance().pagePath());
}

void ZnNotificationPane::onShown()
{
    ZnPane::onShown();
    navigate();
}

bool ZnNotificationPane::scaleFactorChanged(kyUI::Window* window, float factor)
{
    // The base class's answer is kept and returned; reloading the page does not alter it.
    const bool handled = ZnPane::scaleFactorChanged(window, factor);
    navigate();
    return handled;
}
