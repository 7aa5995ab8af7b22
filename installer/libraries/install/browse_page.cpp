/*
 * Lets the user pick a file or folder and keeps Next disabled until a validator accepts it.
 * prepare reads the starting path and finds the validator, build makes the widgets and links the
 * signals, and showing sends the starting path through them. A new path, from showing or from the
 * dialog, travels by newTarget, which updates the label and runs validateTarget. browsePath_ is
 * the path the page starts with and target_ the one now chosen; hiding writes the latter to the
 * manager's browsepath value, from which the next prepare starts.
 */
#include "installer/libraries/install/browse_page.h"

#include "installer/libraries/install/browse_validator.h"
#include "installer/libraries/install/install_action.h"
#include "installer/libraries/install/page_layout.h"
#include "installer/libraries/plugin/text_utils.h"
#include "installer/libraries/plugin/token_expansion.h"
#include "installer/libraries/setup/stp_manager.h"
#include "installer/libraries/wizard/frame.h"
#include "installer/libraries/wizard/plugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const kValidatorName = "browsevalidator";

}  // namespace

// The manager is handed a bare pointer and the page casts it back, so the validator stays the
// caller's and must outlive the pages that use it.
void stpSetBrowseValidator(TStpManager* manager, TStpBrowseValidator* validator)
{
    if (manager)
        manager->setPointer(QString::fromLatin1(kValidatorName), validator);
}

TStpBrowsePage::TStpBrowsePage(TKycPluginAction* action)
    : TKycPluginPage(action, QStringLiteral("StpBrowsePage"), tr("{product} {version} {variant} Installer"),
                     QStringLiteral("StpListPage"))
{
    manager_ = stpSetupManager(this);
}

TStpBrowsePage::~TStpBrowsePage() = default;

QString TStpBrowsePage::title() const
{
    return kycSimplifyText(kycExpandSymbols(tr("{product} {version} {variant} Installer"), manager_, true), 1);
}

QString TStpBrowsePage::sideBarImageName() const { return manager_ ? manager_->sidebarImage() : QString(); }

QString TStpBrowsePage::messageText() const { return fpMsg_ ? fpMsg_->text() : QString(); }

bool TStpBrowsePage::prepare()
{
    if (action())
        action()->enableNext(false);
    // Without a browser section there is nothing to ask: the next pages are requested and this one
    // is not prepared further.
    if (!manager_ || !manager_->hasSection(QStringLiteral("browser"))) {
        requestNextPages();
        return false;
    }
    const QString path = manager_->value(QStringLiteral("browsepath"));
    // A null path means none was given; build and showing test for it to choose the button text
    // and to hold Next back.
    if (!path.isNull())
        browsePath_ = QDir::toNativeSeparators(path);
    // Looked up until one is found, then kept. ownValidator_ just owns the default, while
    // validator_ is the pointer used for either kind.
    if (!validator_) {
        validator_ = static_cast<TStpBrowseValidator*>(manager_->pointer(QString::fromLatin1(kValidatorName)));
        if (!validator_) {
            ownValidator_ = std::make_unique<TStpBrowseValidator>();
            validator_ = ownValidator_.get();
        }
    }
    return true;
}

bool TStpBrowsePage::build(TKycFrame* parent)
{
    TKycPluginPage::build(parent);
    pageWidget_ = parent;
    fpHead_ = stpPageHead(parent);
    fpHead_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    fpHead_->setText(kycExpandSymbols(manager_
                                          ? manager_->sectionValue(QStringLiteral("browser"), QStringLiteral("heading"),
                                                                   QStringLiteral("Browse file system."))
                                          : QStringLiteral("Browse file system."),
                                      plugin(), true));
    auto* layout = stpPageLayout(parent);
    layout->addWidget(fpHead_);
    layout->addSpacing(5);

    auto* box = new QGroupBox(parent);
    box->setObjectName(QStringLiteral("targetGroupBox"));
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setObjectName(QStringLiteral("targetGroupBoxLayout"));
    boxLayout->setContentsMargins(6, 6, 6, 6);
    boxLayout->setSpacing(6);
    auto* targetPath = new QLabel(target(), box);
    targetPath->setObjectName(QStringLiteral("targetPath"));
    targetPath->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    boxLayout->addWidget(targetPath);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("targetButtonLayout"));
    buttonRow->setContentsMargins(6, 6, 6, 6);
    buttonRow->setSpacing(6);
    fpPushButton_ = new QPushButton(box);
    fpPushButton_->setObjectName(QStringLiteral("fpPushButton"));
    buttonRow->addWidget(fpPushButton_);
    buttonRow->addStretch();
    boxLayout->addLayout(buttonRow);
    setBrowseButtonText(browsePath_.isNull() ? tr("&Browse") : tr("&Change"));

    layout->addWidget(box);
    layout->addStretch();
    fpMsg_ = new QLabel(parent);
    fpMsg_->setObjectName(QStringLiteral("fpMsg"));
    fpMsg_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    fpMsg_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fpMsg_->setWordWrap(true);
    layout->addWidget(fpMsg_);

    connect(fpPushButton_, &QPushButton::clicked, this, &TStpBrowsePage::changeTarget);
    connect(this, &TStpBrowsePage::changeBrowseButtonText, this, &TStpBrowsePage::setBrowseButtonText);
    // Direct connections run in the order they are made: the path is validated first, then shown
    // in the label as sent, even if it was refused.
    connect(this, &TStpBrowsePage::newTarget, this, &TStpBrowsePage::validateTarget);
    connect(this, &TStpBrowsePage::newTarget, targetPath, &QLabel::setText);
    return true;
}

bool TStpBrowsePage::showing()
{
    if (browsePath_.isNull()) {
        emit enableNext(false);
    } else {
        // The starting path is validated like a chosen one, so a stored path that no longer passes
        // keeps Next disabled.
        setTarget(browsePath_);
        emit newTarget(browsePath_);
    }
    return true;
}

bool TStpBrowsePage::shown()
{
    emit background(false);
    return true;
}

bool TStpBrowsePage::hiding()
{
    if (manager_)
        manager_->setString(QStringLiteral("browsepath"), target());
    return true;
}

void TStpBrowsePage::setBrowseButtonText(const QString& text)
{
    if (fpPushButton_)
        fpPushButton_->setText(text);
}

QString TStpBrowsePage::selectTarget()
{
    const QString mode = kycExpandSymbols(
        manager_
            ? manager_->sectionValue(QStringLiteral("browser"), QStringLiteral("mode"), QStringLiteral("existing_dir"))
            : QStringLiteral("existing_dir"),
        plugin(), true);
    const QString filter = kycExpandSymbols(
        manager_ ? manager_->sectionValue(QStringLiteral("browser"), QStringLiteral("filter")) : QString(), plugin(),
        true);
    // Opens at the page's starting path, also after another has been chosen.
    QFileDialog dialog(pageWidget_, QString(), browsePath_, filter);
    dialog.setObjectName(QStringLiteral("fileDialog"));
    dialog.setModal(true);
    // Any other mode keeps the dialog's own defaults for what may be picked and for its title.
    if (mode == QLatin1String("existing_file")) {
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setWindowTitle(QStringLiteral("Browse to an existing file..."));
    } else if (mode == QLatin1String("existing_dir")) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setWindowTitle(QStringLiteral("Browse to an existing directory..."));
    }
    // A null string, not merely an empty one, is the sign of a cancelled dialog that changeTarget
    // tests for.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

QString TStpBrowsePage::target() const { return QDir::toNativeSeparators(target_); }

void TStpBrowsePage::changeTarget()
{
    const QString chosen = selectTarget();
    if (chosen.isNull())
        return;
    // Set before the signal: a refusal in validateTarget puts target_ back to browsePath_, and
    // setting it afterwards would bring the refused path back.
    setTarget(chosen);
    emit newTarget(target());
    emit changeBrowseButtonText(tr("&Change"));
}

bool TStpBrowsePage::validateTarget(const QString& path)
{
    const bool ok = validator_ ? validator_->validate(path) : true;
    // Read after validate has run. A null message clears the text left by the previous path; any
    // other is shown even if the path passed.
    const QString message = validator_ ? validator_->message() : QString();
    // A refused path is not kept, so hiding stores browsePath_, the one the page started with.
    if (!ok)
        target_ = browsePath_;
    if (fpMsg_)
        fpMsg_->setText(message.isNull()
                            ? QString()
                            : QStringLiteral("<font color=red>%1</font>")
                                  .arg(QCoreApplication::translate("TStpBrowsePage", message.toUtf8().constData())));
    emit enableNext(ok);
    return ok;
}
