#include "installer/libraries/install/requirements_page.h"

#include "installer/libraries/install/admin_rights.h"
#include "installer/libraries/install/install_action.h"
#include "installer/libraries/install/page_layout.h"
#include "installer/libraries/payload/payload.h"
#include "installer/libraries/plugin/locale.h"
#include "installer/libraries/plugin/log.h"
#include "installer/libraries/plugin/resource_monitor.h"
#include "installer/libraries/plugin/system_utils.h"
#include "installer/libraries/plugin/text_utils.h"
#include "installer/libraries/plugin/token_expansion.h"
#include "installer/libraries/plugin/xml_node.h"
#include "installer/libraries/setup/stp_manager.h"
#include "installer/libraries/wizard/frame.h"
#include "installer/libraries/wizard/plugin.h"

#include <QApplication>
#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char* const kUnmetHeading =
    "{product} {version} {variant} cannot be installed at this time because the "
    "following resources on this computer are not sufficient:";

double peakOf(const QString& path, TKycXmlNode* requirements)
{
    bool ok = false;
    const double value = kycNodeText(path, requirements, nullptr).trimmed().toDouble(&ok);
    return ok && value > 0 ? value : 0;
}

}  // namespace

QString stpAdminRightsMessage(const QString& locale)
{
    if (locale == QLatin1String("ja_JP"))
        return QStringLiteral("このソフトウェアをインストールするには、管理者権限が必要です。");
    if (locale == QLatin1String("zh_CN"))
        return QStringLiteral("要安装该软件，您必须具有管理员权限。");
    if (locale == QLatin1String("zh_TW"))
        return QStringLiteral("要安裝此程式，您必須具有管理員權限。");
    const QString language = locale.left(2);
    if (language == QLatin1String("de"))
        return QStringLiteral("Sie benötigen Administratorrechte, um diese Software installieren zu können.");
    if (language == QLatin1String("es"))
        return QStringLiteral("Debe disponer de privilegios de administrador para instalar este software.");
    if (language == QLatin1String("fr"))
        return QStringLiteral("Vous devez disposer de privilèges d'administrateur pour installer ce logiciel.");
    if (language == QLatin1String("it"))
        return QStringLiteral("È necessario disporre dei privilegi di amministratore per installare questo software.");
    if (language == QLatin1String("ko"))
        return QStringLiteral("이 소프트웨어를 설치하려면 관리자 권한이 있어야 합니다.");
    if (language == QLatin1String("pt"))
        return QStringLiteral("PTB - Debe disponer de privilegios de administrador para instalar este software.");
    return QStringLiteral("You must have administrator privileges to install this software.");
}

TStpRequirementsPage::TStpRequirementsPage(TKycPluginAction* action)
    : TKycPluginPage(action, QStringLiteral("StpRequirementsPage"),
                     tr("System Requirements for {product} {version} {variant}"), QStringLiteral("StpComponentPage"))
{
    manager_ = stpSetupManager(this);
    setString(QStringLiteral("system_volume_path"), kycSystemVolume(), true);
    setString(QStringLiteral("temp_volume_path"), kycTempVolume(), true);
    const QStringList units = {tr("byte"), tr("kilobyte"), tr("megabyte"), tr("gigabyte"), tr("terabyte")};
    QStringList plural;
    QStringList singular;
    for (const QString& unit : units) {
        singular << QStringLiteral("%1 ") + unit + QStringLiteral(" free");
        plural << QStringLiteral("%1 ") + unit + QStringLiteral("s free");
    }
    freeFormatter_.setUnitTexts(plural, singular);
}

TStpRequirementsPage::~TStpRequirementsPage()
{
    if (ownsRequirements_)
        delete requirements_;
}

QString TStpRequirementsPage::title() const
{
    return kycSimplifyText(kycExpandTokens(tr("System Requirements for {product} {version} {variant}"),
                                           manager_ ? manager_->configuration() : nullptr, manager_, true),
                           1);
}

QString TStpRequirementsPage::sideBarImageName() const { return manager_ ? manager_->sidebarImage() : QString(); }

TKycFreeDiskSpaceMonitorCollection* TStpRequirementsPage::monitors() const
{
    return action() ? qobject_cast<TKycFreeDiskSpaceMonitorCollection*>(
                          action()->object(QStringLiteral("FreeSpaceMonitors")))
                    : nullptr;
}

bool TStpRequirementsPage::loadRequirements()
{
    TStpInstallAction* install = stpInstallAction(this);
    TPayload* payload = install ? install->payload() : nullptr;
    if (payload) {
        const QString custom = payload->customData().toQString();
        if (!custom.isEmpty()) {
            QByteArray bytes = custom.toUtf8();
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            TKycXmlNode root;
            root.parse(buffer);
            TKycXmlNode* found = root.take(QStringLiteral("requirements"));
            if (found && found->isNotNull()) {
                requirements_ = found;
                ownsRequirements_ = true;
            }
        }
    }
    if (!requirements_ && manager_ && manager_->configuration()) {
        TKycXmlNode* found = manager_->configuration()->find(QStringLiteral("requirements"));
        if (found && found->isNotNull())
            requirements_ = found;
    }
    return requirements_ == nullptr;
}

bool TStpRequirementsPage::prepare()
{
    if (!requirements_)
        loadRequirements();
    bool notMet = false;
    if (requirements_)
        notMet = !checkRequirements();
    if (!notMet)
        requestNextPages();
    if (kycHasAdminRights())
        return notMet;
    const QString refusal = stpAdminRightsMessage(kycCurrentLocale());
    kycReportFailure(refusal);
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    QMessageBox::critical(widget(), QStringLiteral("Install"), refusal, QMessageBox::Ok);
    QApplication::restoreOverrideCursor();
    QCoreApplication::quit();
    return false;
}

QString TStpRequirementsPage::rowTitle(const QString& volume) const
{
    if (volume == kycSystemVolume())
        return (volume == kycTempVolume() ? tr("System & Temporary (%1)") : tr("System (%1)")).arg(volume);
    if (volume == kycTempVolume())
        return tr("Temporary (%1)").arg(volume);
    return volume;
}

bool TStpRequirementsPage::build(TKycFrame* parent)
{
    TKycPluginPage::build(parent);
    auto* layout = stpPageLayout(parent);
    TKycXmlNode* configuration = manager_ ? manager_->configuration() : nullptr;

    headingLabel_ = stpPageHead(parent);
    headingLabel_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    const QString heading = manager_ ? manager_->sectionValue(QStringLiteral("requirements"), QStringLiteral("heading"),
                                                              QString::fromUtf8(kUnmetHeading))
                                     : QString::fromUtf8(kUnmetHeading);
    headingLabel_->setText(kycSimplifyText(kycExpandTokens(heading, configuration, plugin(), true), 1));
    layout->addWidget(headingLabel_);

    if (TKycFreeDiskSpaceMonitorCollection* all = monitors()) {
        for (TKycFreeDiskSpaceMonitor* monitor : all->monitors()) {
            auto* row = new QWidget(parent);
            auto* rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(0, 0, 0, 0);
            auto* title = new QLabel(rowTitle(monitor->path()), row);
            title->setObjectName(QStringLiteral("title"));
            title->setMinimumWidth(100);
            auto* bar = new QProgressBar(row);
            auto* free = new QLabel(row);
            free->setObjectName(QStringLiteral("freeSpace"));
            free->setMinimumWidth(120);
            rowLayout->addWidget(title);
            rowLayout->addWidget(bar);
            rowLayout->addWidget(free);
            connect(monitor, &TKycResourceMonitor::updated, this, &TStpRequirementsPage::monitorTick);
            bars_.insert(monitor, bar);
            layout->addWidget(row);
        }
    }
    layout->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));

    messageLabel_ = new QLabel(parent);
    messageLabel_->setObjectName(QStringLiteral("methodMsg"));
    messageLabel_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    messageLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    messageLabel_->setWordWrap(true);
    messageLabel_->setText(manager_ ? manager_->sectionValue(QStringLiteral("requirements"), QStringLiteral("message"),
                                                             QStringLiteral("..."))
                                    : QStringLiteral("..."));
    layout->addWidget(messageLabel_);

    if (TKycFreeDiskSpaceMonitorCollection* all = monitors())
        all->tickAll();
    checkRequirements();
    return true;
}

bool TStpRequirementsPage::checkRequirements()
{
    TKycFreeDiskSpaceMonitorCollection* all = monitors();
    if (all)
        all->tickAll();
    double installPeak = peakOf(QStringLiteral("storage.install.peak"), requirements_);
    double systemPeak = peakOf(QStringLiteral("storage.system.peak"), requirements_);
    double tempPeak = peakOf(QStringLiteral("storage.temp.peak"), requirements_);
    const double installCopy = installPeak;
    setString(QStringLiteral("install_peak"), sizeFormatter_.format(installPeak), true);
    setString(QStringLiteral("system_peak"), sizeFormatter_.format(systemPeak), true);
    setString(QStringLiteral("temp_peak"), sizeFormatter_.format(tempPeak), true);

    const QString systemVolume = kycSystemVolume();
    const QString tempVolume = kycTempVolume();
    if (all) {
        for (TKycFreeDiskSpaceMonitor* monitor : all->monitors()) {
            double free = monitor->lastValue();
            const double capacity = monitor->capacity();
            bool insufficient = false;
            if ((systemVolume.isEmpty() || systemVolume == monitor->path()) && systemPeak != 0) {
                if (systemPeak > free) {
                    insufficient = true;
                } else {
                    free -= systemPeak;
                    systemPeak = 0;
                }
            }
            if ((tempVolume.isEmpty() || tempVolume == monitor->path()) && tempPeak != 0) {
                if (tempPeak > free) {
                    insufficient = true;
                } else {
                    free -= tempPeak;
                    tempPeak = 0;
                }
            }
            if (installCopy <= capacity && installCopy <= free && installPeak != 0) {
                free -= installPeak;
                installPeak = 0;
            }
            markMonitor(monitor, insufficient);
        }
    }

    TKycXmlNode* configuration = manager_ ? manager_->configuration() : nullptr;
    const bool met = installPeak == 0 && systemPeak == 0 && tempPeak == 0;
    if (met) {
        const QString text =
            manager_
                ? manager_->sectionValue(
                      QStringLiteral("requirements"), QStringLiteral("heading"),
                      QStringLiteral("The system meets the requirements for installing {product} {version} {variant}."))
                : QStringLiteral("The system meets the requirements for installing {product} {version} {variant}.");
        heading_ = kycSimplifyText(kycExpandTokens(text, configuration, plugin(), true), 1);
        message_ = QString();
    } else {
        QString text;
        if (installPeak != 0)
            text +=
                tr("\n{install_peak} of disk space are required for installation of the software and there are no "
                   "volumes on this system  that have enough free space available. ");
        if (systemPeak != 0)
            text += tr("\n{system_peak} of disk space are required on the system volume ( {system_volume_path} ) ");
        if (tempPeak != 0)
            text += tr("\n{temp_peak} of disk space are required on the temporary volume ( {temp_volume_path} ) ");
        text +=
            tr("\n\nIf you free space now, this page will be updated to show the results. Note that due to "
               "rounding errors and other factors the installation system may require more disk space than "
               "requested here. You can continue the installation without addressing these requirements but the "
               "installation may fail as a result.");
        message_ = kycExpandTokens(text, configuration, this, false);
        const QString unmet = manager_
                                  ? manager_->sectionValue(QStringLiteral("requirements"), QStringLiteral("heading"),
                                                           QString::fromUtf8(kUnmetHeading))
                                  : QString::fromUtf8(kUnmetHeading);
        heading_ = kycExpandTokens(unmet, configuration, plugin(), true);
    }
    if (headingLabel_)
        headingLabel_->setText(heading_);
    if (messageLabel_)
        messageLabel_->setText(message_);
    return met;
}

QWidget* TStpRequirementsPage::rowOf(TKycFreeDiskSpaceMonitor* monitor) const
{
    QProgressBar* bar = bars_.value(monitor, nullptr);
    return bar ? bar->parentWidget() : nullptr;
}

void TStpRequirementsPage::markMonitor(TKycFreeDiskSpaceMonitor* monitor, bool insufficient)
{
    QWidget* row = rowOf(monitor);
    if (!row)
        return;
    auto* free = row->findChild<QLabel*>(QStringLiteral("freeSpace"));
    row->setVisible(insufficient);
    if (!free)
        return;
    if (insufficient) {
        QPalette palette = free->palette();
        palette.setColor(QPalette::WindowText, QColor(QStringLiteral("#FF0000")));
        free->setPalette(palette);
    } else {
        free->setPalette(QPalette());
    }
}

void TStpRequirementsPage::monitorTick()
{
    auto* monitor = qobject_cast<TKycFreeDiskSpaceMonitor*>(sender());
    QProgressBar* bar = monitor ? bars_.value(monitor, nullptr) : nullptr;
    if (!bar)
        return;
    const double capacity = monitor->capacity();
    bar->setRange(0, 100);
    bar->setValue(capacity > 0 ? static_cast<int>(100 - monitor->lastValue() / capacity * 100) : 0);
    if (auto* free = bar->parentWidget()->findChild<QLabel*>(QStringLiteral("freeSpace")))
        free->setText(freeFormatter_.format(monitor->lastValue()));
}

bool TStpRequirementsPage::showing()
{
    if (QTimer* timer = TKycResourceMonitor::checkTimer())
        connect(timer, &QTimer::timeout, this, &TStpRequirementsPage::checkRequirements, Qt::UniqueConnection);
    if (messageLabel_)
        messageLabel_->setText(message_);
    return true;
}

bool TStpRequirementsPage::hiding()
{
    if (QTimer* timer = TKycResourceMonitor::checkTimer())
        disconnect(timer, &QTimer::timeout, this, &TStpRequirementsPage::checkRequirements);
    return true;
}

bool TStpRequirementsPage::shown()
{
    emit background(false);
    return true;
}
