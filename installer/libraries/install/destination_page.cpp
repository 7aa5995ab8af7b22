#include "installer/libraries/install/destination_page.h"

#include "installer/libraries/install/install_action.h"
#include "installer/libraries/install/page_layout.h"
#include "installer/libraries/io/reg_key.h"
#include "installer/libraries/plugin/path_utils.h"
#include "installer/libraries/plugin/system_utils.h"
#include "installer/libraries/plugin/text_utils.h"
#include "installer/libraries/plugin/token_expansion.h"
#include "installer/libraries/setup/stp_manager.h"
#include "installer/libraries/wizard/frame.h"
#include "installer/libraries/wizard/plugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QString stpDocsInstallKey(TStpManager* manager)
{
    return kycExpandSymbols(QStringLiteral("Software\\Varnholt\\OrbelCorvid\\{version}\\Setup\\InstallPath"), manager,
                            true);
}

TStpGetDestinationPage::TStpGetDestinationPage(TKycPluginAction* action)
    : TKycPluginPage(action, QStringLiteral("StpGetDestinationPage"),
                     tr("Select destination for {product} {version} {variant}"), QStringLiteral("StpListPage"))
{
    manager_ = stpSetupManager(this);
}

QString TStpGetDestinationPage::title() const
{
    return kycSimplifyText(kycExpandSymbols(tr("Select destination for {product} {version} {variant}"), manager_, true),
                           1);
}

QString TStpGetDestinationPage::sideBarImageName() const { return manager_ ? manager_->sidebarImage() : QString(); }

QString TStpGetDestinationPage::destination() const
{
    return destination_.isEmpty() ? QString() : QDir::toNativeSeparators(QFileInfo(destination_).absoluteFilePath());
}

QString TStpGetDestinationPage::messageText() const { return fpMsg_ ? fpMsg_->text() : QString(); }

QString TStpGetDestinationPage::registeredLocation() const
{
    TRegKey key(w32::HKEY_LOCAL_MACHINE, stpDocsInstallKey(manager_), w32::KEY_ALL_ACCESS);
    QString folder;
    if (key.open() != 0 || key.readString(QStringLiteral("ORBELCORVID_INSTALL_LOCATION"), folder, 1024) != 0)
        return QString();
    return QDir(folder).filePath(QStringLiteral("Help"));
}

QString TStpGetDestinationPage::homeLocation() const { return QDir(QDir::homePath()).filePath(QStringLiteral("Help")); }

QString TStpGetDestinationPage::defaultDestination() const
{
    const QString registered = registeredLocation();
    if (registered.isNull() || !kycCanCreateDirectory(registered, false)) {
        qDebug("%s: destination does not exist or is not writable; defaulting to homedir", qPrintable(registered));
        return homeLocation();
    }
    return registered;
}

bool TStpGetDestinationPage::hasEnoughSpace(const QString& path, quint32 requiredMegabytes,
                                            quint32& freeMegabytes) const
{
    // A folder still to be made takes the room of its nearest existing parent.
    QFileInfo place(path);
    while (!place.exists() && !place.isRoot() && place.absolutePath() != place.absoluteFilePath())
        place = QFileInfo(place.absolutePath());
    freeMegabytes = kycFreeDiskSpace(place.absoluteFilePath(), 1048576);
    return freeMegabytes >= requiredMegabytes;
}

bool TStpGetDestinationPage::prepare()
{
    setDestination(defaultDestination());
    return true;
}

bool TStpGetDestinationPage::build(TKycFrame* parent)
{
    TKycPluginPage::build(parent);
    pageWidget_ = parent;
    auto* layout = stpPageLayout(parent);

    fpHead_ = stpPageHead(parent);
    fpHead_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    fpHead_->setText(kycExpandSymbols(tr("Select the directory where you would like to install the {product} "
                                         "documentation.  You must have permission to write to this directory."),
                                      manager_, true));
    layout->addWidget(fpHead_);

    auto* selectRow = new QHBoxLayout;
    selectRow->setObjectName(QStringLiteral("selectDestLayout"));
    selectRow->setSpacing(6);
    auto* labels = new QVBoxLayout;
    labels->setSpacing(0);
    labels->addWidget(new QLabel(
        kycSimplifyText(kycExpandSymbols(tr("Install the {product} {version} {variant} to:"), manager_, true), 1),
        parent));
    auto* indicator = new QLabel(destination(), parent);
    indicator->setObjectName(QStringLiteral("destIndicator"));
    indicator->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labels->addWidget(indicator);
    selectRow->addLayout(labels);
    layout->addLayout(selectRow);
    connect(this, &TStpGetDestinationPage::newDestination, this, &TStpGetDestinationPage::validateDestination);
    connect(this, &TStpGetDestinationPage::newDestination, indicator, &QLabel::setText);

    selectRow->addStretch();
    fpPushButton_ = new QPushButton(tr("&Change"), parent);
    fpPushButton_->setObjectName(QStringLiteral("fpPushButton"));
    connect(fpPushButton_, &QPushButton::clicked, this, &TStpGetDestinationPage::changeDestination);
    selectRow->addWidget(fpPushButton_);

    fpMsg_ = new QLabel(parent);
    fpMsg_->setObjectName(QStringLiteral("fpMsg"));
    fpMsg_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    fpMsg_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fpMsg_->setWordWrap(true);
    layout->addWidget(fpMsg_);
    layout->addStretch();
    return true;
}

bool TStpGetDestinationPage::showing()
{
    setDestination(defaultDestination());
    emit newDestination(destination());
    return true;
}

bool TStpGetDestinationPage::hiding()
{
    if (action())
        action()->setString(QStringLiteral("destination_path"), destination(), true);
    return true;
}

void TStpGetDestinationPage::setDestination(const QString& path) { destination_ = path; }

void TStpGetDestinationPage::changeDestination()
{
    QFileDialog dialog(pageWidget_, tr("Select writable destination..."), destination());
    dialog.setObjectName(QStringLiteral("getdestination"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    setDestination(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath());
    emit newDestination(destination());
}

bool TStpGetDestinationPage::validateDestination(const QString& path)
{
    const quint32 required =
        static_cast<quint32>(qMax(0, action() ? action()->intValue(QStringLiteral("src_size")) : 0));
    quint32 free = 0;
    QString message;
    bool valid = false;
    if (!kycCanCreateDirectory(path, false)) {
        message = tr("You do not have permission to write to %1").arg(path);
    } else if (hasEnoughSpace(path, required, free)) {
        valid = true;
        if (QFileInfo::exists(path) && path != registeredLocation() && !kycIsDirectoryEmpty(path))
            message = tr("The directory %1 is not empty.  Select Next if you would like to install to this destination "
                         "anyway, or Change to choose an alternate destination.")
                          .arg(path);
    } else {
        message =
            kycExpandSymbols(tr("The path is on a filesystem which does not have enough free space to "
                                "accommodate the documentation. The filesystem has %2 MB free; %3 MB are required."),
                             manager_, true)
                .arg(free)
                .arg(required);
    }
    if (!message.isEmpty())
        message = QStringLiteral("<font color=red>%1</font>").arg(message);
    if (fpMsg_)
        fpMsg_->setText(message);
    if (!valid)
        setDestination(defaultDestination());
    emit enableNext(valid);
    return valid;
}
