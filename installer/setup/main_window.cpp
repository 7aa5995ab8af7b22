/*
 * Builds the wizard window in code and then works as a relay. Clicks on Close, Back and Next go to
 * the page stack, and the stack's signals come back to set the caption, the picture, the button
 * states, the progress display and whether the window is shown. The child widgets are null until
 * init() has made them, so prepare() has to run before the slots that touch them. The window
 * starts hidden and appears when the stack asks for background(false).
 */
#include "installer/setup/main_window.h"

#include "installer/libraries/plugin/image_sources.h"
#include "installer/libraries/plugin/log.h"
#include "installer/libraries/plugin/pixmap.h"
#include "installer/libraries/wizard/plugin_manager.h"
#include "installer/libraries/wizard/plugin_widget.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

extern const SKycEmbeddedImage kycApplicationImages[];

void kycRegisterApplicationImages() { kycRegisterImageTable(kycApplicationImages); }

namespace {

// The name is not shown; it becomes the object name by which a widget can be looked up, as the
// window tests do with "fpTopLine".
QFrame* horizontalLine(QWidget* parent, const char* name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// The layout is made without a parent. It gets an owner when init() passes it to setLayout() or
// addLayout(), so a new column must be put in place there or nobody deletes it.
QVBoxLayout* column(const char* name, int margin, int spacing)
{
    auto* layout = new QVBoxLayout();
    layout->setObjectName(QLatin1String(name));
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    return layout;
}

}  // namespace

// The widgets wait for prepare(), because init() and center() are virtual and a call from this
// constructor would not reach an override.
frmProductConfigWiz::frmProductConfigWiz(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QMainWindow(parent, flags | Qt::Window)
{
    if (name)
        setObjectName(QLatin1String(name));
}

void frmProductConfigWiz::prepare()
{
    // A second run of init() would make a second set of widgets and connect them as well. The
    // guard sits here and not in init(), so callers should go through prepare().
    if (initialised_)
        return;
    init();
    // Comes after init(), since centring needs the size that init() sets.
    center();
}

void frmProductConfigWiz::init()
{
    mainWidget = new QWidget(this);
    mainWidget->setObjectName(QStringLiteral("mainWidget"));
    setCentralWidget(mainWidget);
    mainLayout = column("mainLayout", 11, 6);
    mainWidget->setLayout(mainLayout);

    // A name given to the constructor wins; this is the default for a window made without one.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("frmProductConfigWiz"));
    setWindowIcon(QIcon(kycLoadPixmap(QStringLiteral("kyc.png"))));
    resize(600, 450);
    setWindowTitle(tr("Varnholt Product Configuration"));

    tlCaption = new QLabel(tr("Welcome to the Product Configuration Wizard"), mainWidget);
    tlCaption->setObjectName(QStringLiteral("tlCaption"));
    QFont captionFont = tlCaption->font();
    captionFont.setPointSize(14);
    captionFont.setBold(true);
    tlCaption->setFont(captionFont);
    tlCaption->setFrameShape(QFrame::NoFrame);
    tlCaption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    fpTopLine = horizontalLine(mainWidget, "fpTopLine");

    Layout47 = new QHBoxLayout();
    Layout47->setObjectName(QStringLiteral("Layout47"));
    Layout47->setSpacing(6);
    fpLayoutLeft = column("fpLayoutLeft", 0, 6);
    fpLabelPixmap = new QLabel(mainWidget);
    fpLabelPixmap->setObjectName(QStringLiteral("fpLabelPixmap"));
    fpLabelPixmap->setPixmap(kycLoadBrandedPixmap(QStringLiteral("defsidebar.png")));
    fpLabelPixmap->setScaledContents(false);
    fpLabelPixmap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    progLayout = column("progLayout", 0, 0);
    rightLayout = column("rightLayout", 0, 0);

    // The window's manager; the page stack's own one goes again at once.
    auto* manager = new TKycPluginManager(this, QString(), 0);
    fpPluginWidget = new TKycPluginWidget(mainWidget, QStringLiteral("fpPluginWidget"));
    fpPluginWidget->setManager(manager, false);
    fpPluginWidget->setFrameShape(QFrame::NoFrame);
    fpPluginWidget->setLineWidth(0);
    fpPluginWidget->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    // A blank on each of two lines makes the label ask for two lines of height before the first
    // message arrives.
    fpProgressLabel = new QLabel(QStringLiteral(" \n "), mainWidget);
    fpProgressLabel->setObjectName(QStringLiteral("fpProgressLabel"));
    fpProgressLabel->setWordWrap(true);
    fpProgressLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    fpProgressLabel->setMinimumSize(10, 10);
    fpProgressLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    fpProgress = new QProgressBar(mainWidget);
    fpProgress->setObjectName(QStringLiteral("fpProgress"));
    fpProgress->setTextVisible(false);
    fpProgress->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    fpBotLine = horizontalLine(mainWidget, "fpBotLine");

    fpLayoutButtons = new QHBoxLayout();
    fpLayoutButtons->setObjectName(QStringLiteral("fpLayoutButtons"));
    fpLayoutButtons->setSpacing(6);
    pbCancel = new QPushButton(tr("Close"), mainWidget);
    pbCancel->setObjectName(QStringLiteral("pbCancel"));
    pbBack = new QPushButton(tr("< Back"), mainWidget);
    pbBack->setObjectName(QStringLiteral("pbBack"));
    pbBack->setEnabled(false);
    pbNext = new QPushButton(tr("Next >"), mainWidget);
    pbNext->setObjectName(QStringLiteral("pbNext"));
    pbNext->setDefault(true);

    // The order of these calls is the order on screen: caption, line, picture beside the pages,
    // line, buttons. Widgets added later to the same layout land further down or further right.
    mainLayout->addWidget(tlCaption);
    mainLayout->addWidget(fpTopLine);
    mainLayout->addLayout(Layout47);
    mainLayout->addWidget(fpBotLine);
    mainLayout->addLayout(fpLayoutButtons);
    Layout47->addLayout(fpLayoutLeft);
    Layout47->addLayout(rightLayout);
    fpLayoutLeft->addWidget(fpLabelPixmap);
    // The stretch keeps the picture at the top of the left column and pushes progLayout to the
    // bottom.
    fpLayoutLeft->addItem(new QSpacerItem(10, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
    fpLayoutLeft->addLayout(progLayout);
    rightLayout->addWidget(fpPluginWidget);
    rightLayout->addWidget(fpProgressLabel);
    rightLayout->addWidget(fpProgress);
    fpLayoutButtons->addWidget(pbCancel);
    // Takes up the spare width, so Close stays on the left and Back and Next on the right.
    fpLayoutButtons->addItem(new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    fpLayoutButtons->addWidget(pbBack);
    fpLayoutButtons->addWidget(pbNext);
    pbNext->setEnabled(false);

    // The connections are made before showHomePage() below, or signals sent while the home page is
    // set up would be lost.
    connect(pbBack, &QPushButton::clicked, fpPluginWidget, &TKycPluginWidget::back);
    connect(pbNext, &QPushButton::clicked, fpPluginWidget, &TKycPluginWidget::next);
    connect(pbCancel, &QPushButton::clicked, this, &frmProductConfigWiz::cancel);
    // Closing the window by its title bar also cancels the page stack this way. shutdown() closes
    // the window too, so cancel() can arrive after the wizard has already ended.
    connect(qApp, &QApplication::lastWindowClosed, this, &frmProductConfigWiz::cancel);
    connect(fpPluginWidget, &TKycPluginWidget::enableBack, pbBack, &QPushButton::setEnabled);
    connect(fpPluginWidget, &TKycPluginWidget::enableNext, pbNext, &QPushButton::setEnabled);
    connect(fpPluginWidget, &TKycPluginWidget::enableCancel, pbCancel, &QPushButton::setEnabled);
    connect(fpPluginWidget, &TKycPluginWidget::imageChange, this, &frmProductConfigWiz::setImage);
    connect(fpPluginWidget, &TKycPluginWidget::titleChange, this, &frmProductConfigWiz::setTitle);
    connect(fpPluginWidget, &TKycPluginWidget::progBegin, this, &frmProductConfigWiz::progressBegin);
    connect(fpPluginWidget, &TKycPluginWidget::progEnd, this, &frmProductConfigWiz::progressEnd);
    connect(fpPluginWidget, &TKycPluginWidget::progMessage, this, &frmProductConfigWiz::progressMessage);
    connect(fpPluginWidget, &TKycPluginWidget::progRange, this, &frmProductConfigWiz::progressRange);
    connect(fpPluginWidget, &TKycPluginWidget::progUpdate, this, &frmProductConfigWiz::progressUpdate);
    connect(fpPluginWidget, &TKycPluginWidget::background, this, &frmProductConfigWiz::background);
    connect(fpPluginWidget, &TKycPluginWidget::buttonCaption, this, &frmProductConfigWiz::setButtonCaption);
    connect(fpPluginWidget, &TKycPluginWidget::shutdown, this, &frmProductConfigWiz::shutdown);

    // Hiding comes before the home page, so that a background(false) sent while that page is being
    // set up is not undone.
    background(true);
    fpPluginWidget->showHomePage();
    initialised_ = true;
}

void frmProductConfigWiz::cancel() { fpPluginWidget->cancel(); }

void frmProductConfigWiz::showPage(TKycPluginPage* page) { showPage(page, false); }

void frmProductConfigWiz::showPage(TKycPluginPage* page, bool noRaise) { fpPluginWidget->showPage(page, noRaise); }

// QWidget::show() is not virtual; this slot hides it by name, and background() calls this one.
void frmProductConfigWiz::show() { QMainWindow::show(); }

// The name is tried first as a registered picture and then as a file path; if both fail, or the
// name is empty, the default side bar is shown. So the label is not left blank by an unknown name.
void frmProductConfigWiz::setImage(const QString& name)
{
    kycLog(QStringLiteral("Setting image: %1").arg(name));
    QPixmap picture;
    if (!name.isEmpty()) {
        picture = kycLoadPixmap(name);
        if (picture.isNull())
            picture.load(name);
    }
    if (picture.isNull())
        picture = kycLoadBrandedPixmap(QStringLiteral("defsidebar.png"));
    fpLabelPixmap->setPixmap(picture);
}

void frmProductConfigWiz::setTitle(const QString& name) { tlCaption->setText(name); }

void frmProductConfigWiz::progressBegin()
{
    fpProgressLabel->show();
    fpProgress->show();
}

void frmProductConfigWiz::progressEnd()
{
    fpProgressLabel->hide();
    fpProgress->hide();
    // Without this the next progressBegin() would show the last message of the previous run.
    fpProgressLabel->setText(QString());
}

void frmProductConfigWiz::progressMessage(const QString& text)
{
    // A repeated message costs no repaint.
    if (fpProgressLabel->text() == text)
        return;
    fpProgressLabel->setText(text);
    // repaint() draws at once instead of waiting for the event loop, so the text is visible even
    // if the caller goes straight on with a long step.
    fpProgressLabel->repaint();
}

// The bar counts from 0 whatever the minimum is: 3 to 10 becomes 0 to 7, so progressUpdate()
// expects positions counted from 0. Bounds in the wrong order drop the minimum: 10 to 5 becomes 0
// to 5. Equal bounds give 0 to 0, which Qt shows as a busy bar.
void frmProductConfigWiz::progressRange(int min, int max)
{
    if (min > max)
        min = 0;
    fpProgress->setRange(0, max - min);
}

void frmProductConfigWiz::progressUpdate(int position)
{
    fpProgress->setValue(position);
    // Keeps the window painted and its buttons alive during long work. A click on Close can
    // therefore run cancel() inside this call, and callers must be ready for that.
    QCoreApplication::processEvents();
}

void frmProductConfigWiz::background(bool enable)
{
    if (enable)
        hide();
    else
        show();
}

void frmProductConfigWiz::shutdown() { close(); }

// Halves the space left over on each axis: a 600 x 450 window on a 1920 x 1080 desktop goes to
// (660, 315).
void frmProductConfigWiz::center()
{
    const QRect desktop = kycDesktopRect();
    QRect frame = geometry();
    frame.moveTo((desktop.width() - frame.width()) / 2, (desktop.height() - frame.height()) / 2);
    setGeometry(frame);
}

void frmProductConfigWiz::setButtonCaption(int button, const QString& caption)
{
    // The null at index 0 lets the button number serve as the index; the range check keeps that
    // entry from being used.
    QPushButton* buttons[] = {nullptr, pbCancel, pbBack, pbNext};
    if (button >= 1 && button <= 3)
        buttons[button]->setText(caption);
}
