#include "installer/libraries/install/tmp_path_page.h"

#include "installer/libraries/install/install_action.h"
#include "installer/libraries/install/mid_dialog.h"
#include "installer/libraries/install/page_layout.h"
#include "installer/libraries/payload/payload.h"
#include "installer/libraries/plugin/global_values.h"
#include "installer/libraries/plugin/log.h"
#include "installer/libraries/plugin/path_utils.h"
#include "installer/libraries/plugin/system_utils.h"
#include "installer/libraries/plugin/token_expansion.h"
#include "installer/libraries/plugin/xml_node.h"
#include "installer/libraries/setup/stp_manager.h"
#include "installer/libraries/wizard/frame.h"
#include "installer/libraries/wizard/plugin.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

// The places searched for an extraction folder, in order of preference.
const char* const kCandidates = "%TMPDIR%:/var/tmp:%XDG_CACHE_HOME%:%HOME%";

bool isAbsoluteName(const QString& path)
{
    return path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\')) ||
           (path.size() >= 2 && path.at(0).isLetter() && path.at(1) == QLatin1Char(':'));
}

}  // namespace

TStpTmpPathPage::TStpTmpPathPage(TKycPluginAction* action)
    : TKycPluginPage(action, QStringLiteral("StpTmpPathPage"),
                     tr("Please Choose a Directory to extract {product} {version}"), QStringLiteral("StpUnpackPage"))
{
    manager_ = stpSetupManager(this);
}

TStpTmpPathPage::~TStpTmpPathPage() { delete configuration_; }

QString TStpTmpPathPage::title() const
{
    return kycExpandTokens(tr("Please Choose a Directory to extract {product} {version}"),
                           configuration_ ? configuration_ : (manager_ ? manager_->configuration() : nullptr), manager_,
                           true);
}

QString TStpTmpPathPage::sideBarImageName() const { return manager_ ? manager_->sidebarImage() : QString(); }

QString TStpTmpPathPage::findLocation(quint32 minimumKilobytes) const
{
    QStringList candidates;
    for (const QString& entry : QString::fromLatin1(kCandidates).split(QLatin1Char(':'))) {
        kycLog(QStringLiteral("tmppath findlocation looking at %1").arg(entry));
        const QString expanded = kycExpandEnvironment(entry);
        kycLog(QStringLiteral("tmppath findlocation expanded %1").arg(expanded));
        if (!expanded.isEmpty() && !candidates.contains(expanded))
            candidates << expanded;
    }
    QStringList largeEnough;
    for (const QString& candidate : candidates) {
        if (!QFileInfo(candidate).isDir()) {
            kycLog(QStringLiteral("tmppath findLocation %1 does not exist").arg(candidate));
            continue;
        }
        QString name = QStringLiteral("tmp.txt");
        int counter = 0;
        if (!kycUniquePath(candidate, name, QStringLiteral("tmp%1.txt"), counter, 100)) {
            kycLog(QStringLiteral("tmppath findLocation %1 is not writable").arg(candidate));
            continue;
        }
        const QString probe = QDir(candidate).filePath(name);
        if (!kycIsWritable(probe, false)) {
            kycLog(QStringLiteral("tmppath findLocation file %1 is not writable").arg(probe));
            continue;
        }
        if (minimumKilobytes != 0 && kycFreeDiskSpace(candidate, 1024) < minimumKilobytes) {
            kycLog(QStringLiteral("tmppath findLocation %1 does not have enough space %2")
                       .arg(candidate)
                       .arg(minimumKilobytes));
            continue;
        }
        kycLog(QStringLiteral("tmppath findLocation %1 has enough space %2").arg(candidate).arg(minimumKilobytes));
        largeEnough << candidate;
    }
    for (const QString& place : largeEnough)
        kycLog(QStringLiteral("Large Enough: %1").arg(place));
    if (largeEnough.isEmpty()) {
        kycLog(QStringLiteral("Can't find a good path"));
        return QString();
    }
    kycLog(QStringLiteral("First Large Enough: %1").arg(largeEnough.first()));
    return largeEnough.first();
}

int TStpTmpPathPage::pathState(const QString& path, quint32& freeKilobytes) const
{
    QString checked = path;
    if (checked.size() >= 2 && (checked.endsWith(QLatin1Char('/')) || checked.endsWith(QLatin1Char('\\'))))
        checked.chop(1);
    freeKilobytes = 0;
    QString writable;
    QString dir = checked;
    while (!dir.isEmpty()) {
        const QFileInfo info(dir);
        const QString parent = QFileInfo(info.absolutePath()).absoluteFilePath();
        if (info.isDir() && info.isWritable()) {
            writable = dir;
            break;
        }
        const QFileInfo parentInfo(parent);
        if (parentInfo.isDir() && parentInfo.isWritable()) {
            writable = parent;
            break;
        }
        if (parentInfo.exists())
            return NotCreatable;
        if (QFileInfo(dir).absoluteFilePath() == parent)
            break;
        kycLog(QStringLiteral("pathState: dir:%1 dirParent:%2").arg(dir, parent));
        dir = parent;
    }
    if (writable.isEmpty())
        return NotCreatable;
    freeKilobytes = kycFreeDiskSpace(writable, 1024);
    return freeKilobytes < minimumFreeSpace_ ? NoRoom : Usable;
}

QString TStpTmpPathPage::verdict() const { return fileMsg_ ? fileMsg_->text() : QString(); }

void TStpTmpPathPage::pathChange(const QString& path)
{
    quint32 free = 0;
    const int state = pathState(path, free);
    TKycXmlNode* node = configuration_ ? configuration_ : (manager_ ? manager_->configuration() : nullptr);
    QString message;
    if (state == Usable)
        message =
            kycExpandTokens(tr("The path you have entered is writable and contains enough space to install {product}."),
                            node, manager_, true);
    else if (state == NotCreatable)
        message = QCoreApplication::translate(
            "TStpTmpPathPage",
            kycExpandSymbols(QStringLiteral("The path you have entered is incomplete or cannot be created."), plugin(),
                             true)
                .toUtf8()
                .constData());
    else if (state == NoRoom)
        message = kycExpandTokens(tr("The path you have entered is on a filesystem which does not have enough free "
                                     "space for setup to unpack the files required to install {product}. The "
                                     "filesystem has %1 free kilobytes but %2 are required."),
                                  node, manager_, true)
                      .arg(free)
                      .arg(minimumFreeSpace_);
    if (fileMsg_)
        fileMsg_->setText(message);
    emit enableNext(state == Usable);
}

QString TStpTmpPathPage::readMidFile(const QString& fileName) const
{
    kycLog(QStringLiteral("mid file is: %1").arg(fileName));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    QString text;
    while (!stream.atEnd())
        text += stream.readLine() + QLatin1Char('\n');
    return text.isEmpty() ? QString() : text;
}

QString TStpTmpPathPage::resolvePath(const QString& base, const QString& subPath)
{
    const QString expanded = kycExpandEnvironment(subPath);
    if (isAbsoluteName(expanded))
        return expanded;
    return QDir(base).filePath(expanded);
}

void TStpTmpPathPage::readEarlyConfiguration(const QString& contextDirectory)
{
    QString context = contextDirectory;
    kycLog(QStringLiteral("Contextpath: %1").arg(context));
    if (context.isEmpty()) {
        kycLog(QStringLiteral("Contextpath: %1").arg(context));
        context = kycTempVolume();
    }
    kycLog(QStringLiteral("setup manager does not have a configuration... Checking Payload"));
    TStpInstallAction* install = stpInstallAction(this);
    TPayload* payload = install ? install->payload() : nullptr;
    // The early read goes into a private folder of its own, never into a
    // name another user could have placed in the shared place.
    QByteArray pattern = QFile::encodeName(QDir(context).absoluteFilePath(QStringLiteral("setup-XXXXXX")));
    if (!payload || !::mkdtemp(pattern.data())) {
        kycLog(QStringLiteral("Payload could not unpack configuration"));
        return;
    }
    const QString folder = QFile::decodeName(pattern);
    const bool unpacked = payload->unpack(TStr("config"), TStr(folder));
    const bool midUnpacked = unpacked && payload->unpack(TStr("midfile"), TStr(folder));
    if (unpacked && midUnpacked) {
        kycLog(QStringLiteral("unpacked config to %1").arg(folder));
        const QString fileName = QDir(folder).filePath(QStringLiteral("setup.xml"));
        QFile file(fileName);
        if (file.open(QIODevice::ReadOnly)) {
            TKycXmlNode root;
            root.parse(file);
            TKycXmlNode* setup = root.take(QStringLiteral("setup"));
            if (setup && setup->isNotNull()) {
                delete configuration_;
                configuration_ = setup;
                const QString mid = configuration_->childText(QStringLiteral("payload.midfile"));
                if (!mid.isEmpty())
                    productInfo_ = readMidFile(QDir(folder).filePath(mid));
            }
            kycLog(QStringLiteral("Successfully loaded configuration from %1").arg(fileName));
            file.close();
        } else {
            kycLog(QStringLiteral("Could not open %1 for read").arg(fileName));
        }
    } else {
        kycLog(QStringLiteral("Payload could not unpack configuration"));
    }
    payload->removeUnpacked(TStr("config"), TStr(folder));
    payload->removeUnpacked(TStr("midfile"), TStr(folder));
    QDir().rmdir(folder);
}

bool TStpTmpPathPage::prepare()
{
    TKycXmlNode* managerNode = manager_ ? manager_->configuration() : nullptr;
    TStpInstallAction* install = stpInstallAction(this);
    TPayload* payload = install ? install->payload() : nullptr;
    const QString context = findLocation(0);
    if (!managerNode || managerNode->isNull() || payload)
        readEarlyConfiguration(context);

    TKycXmlNode* node = configuration_ ? configuration_ : managerNode;
    TKycXmlNode* payloadElement = node ? node->select(QStringLiteral("payload")) : nullptr;
    if (payloadElement && payloadElement->isNull())
        payloadElement = nullptr;

    minimumFreeSpace_ = static_cast<quint32>(qMax(0, kycGlobalIntValue(QStringLiteral("min_free_space"))));
    kycLog(QStringLiteral("tmp path free min: %1").arg(minimumFreeSpace_));
    if (minimumFreeSpace_ == 0 && payload)
        minimumFreeSpace_ = static_cast<quint32>(payload->size(TStr(), 1024));

    const QString suggested = findLocation(minimumFreeSpace_);
    kycLog(QStringLiteral("tmp path suggested: %1").arg(suggested));
    extractionPath_ = suggested.isNull() ? kycTempVolume() : suggested;

    bool show = false;
    const QString subPath =
        payloadElement ? QDir::toNativeSeparators(payloadElement->childText(QStringLiteral("path"))) : QString();
    if (payloadElement && !subPath.isEmpty()) {
        kycLog(QStringLiteral("relPath path is: %1").arg(subPath));
        extractionPath_ = QDir::toNativeSeparators(resolvePath(extractionPath_, subPath));
        kycLog(QStringLiteral("setting fsDefLocation path to: %1").arg(extractionPath_));
        kycLog(QStringLiteral("has payload. display tmp page"));
        if (action())
            action()->enableNext(!extractionPath_.isEmpty());
        show = true;
    } else if (extractionPath_ == suggested && !extractionPath_.isEmpty()) {
        requestNextPages();
        kycLog(QStringLiteral("tmp path using: %1").arg(extractionPath_));
        kycSetGlobalString(QStringLiteral("tmp_path"), extractionPath_, true);
    } else {
        kycLog(QStringLiteral("no payload. showing tmp page"));
        if (action())
            action()->enableNext(!extractionPath_.isEmpty());
        show = true;
    }
    kycSetGlobalString(QStringLiteral("tmp_path"), extractionPath_, true);
    kycLog(QStringLiteral("tmp path prompting: %1").arg(extractionPath_));
    if (action())
        action()->publishInt(QStringLiteral("tmp_path_shown"), show ? 1 : 0, true);
    return show || kycGlobalIntValue(QStringLiteral("DEBUG")) >= 100;
}

bool TStpTmpPathPage::build(TKycFrame* parent)
{
    TKycPluginPage::build(parent);
    auto* layout = stpPageLayout(parent);

    fpHead_ = stpPageHead(parent);
    fpHead_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    fpHead_->setText(kycExpandSymbols(tr("Setup needs to extract some files to begin installing software. Please "
                                         "choose a directory in which Setup can store these files:"),
                                      plugin(), true));
    layout->addWidget(fpHead_);

    auto* pathRow = new QHBoxLayout;
    auto* lblFile = new QLabel(tr("Extract to:"), parent);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    pathLine_ = new QLineEdit(QDir::toNativeSeparators(extractionPath_), parent);
    pathLine_->setObjectName(QStringLiteral("pathLine"));
    pbBrowse_ = new QPushButton(tr("Browse..."), parent);
    pbBrowse_->setObjectName(QStringLiteral("pbBrowse"));
    pathRow->addWidget(lblFile);
    pathRow->addWidget(pathLine_);
    pathRow->addWidget(pbBrowse_);
    pathRow->addItem(new QSpacerItem(0, 0));
    layout->addLayout(pathRow);
    auto* leaveRow = new QHBoxLayout;
    leaveRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Fixed, QSizePolicy::Maximum));
    leaveFiles_ = new QCheckBox(tr("Leave files on disk after Setup has finished."), parent);
    leaveRow->addWidget(leaveFiles_);
    layout->addLayout(leaveRow);

    fileMsg_ = new QLabel(parent);
    fileMsg_->setObjectName(QStringLiteral("fileMsg"));
    fileMsg_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    fileMsg_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fileMsg_->setWordWrap(true);
    layout->addWidget(fileMsg_);
    layout->addStretch();

    if (!productInfo_.isNull()) {
        lblProductInfo_ = new QPushButton(tr("Product Information"), parent);
        lblProductInfo_->setObjectName(QStringLiteral("lblProductInfo"));
        lblProductInfo_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        layout->addWidget(lblProductInfo_);
        connect(lblProductInfo_, &QPushButton::clicked, this, &TStpTmpPathPage::showProductInfo);
    }
    connect(pbBrowse_, &QPushButton::clicked, this, &TStpTmpPathPage::browsePath);
    connect(pathLine_, &QLineEdit::textChanged, this, &TStpTmpPathPage::pathChange);
    return true;
}

bool TStpTmpPathPage::showing()
{
    const QString path = kycGlobalValue(QStringLiteral("tmp_path"));
    pathChange(path);
    emit enableBack(false);
    if (pathLine_)
        pathLine_->setText(QDir::toNativeSeparators(path));
    return true;
}

bool TStpTmpPathPage::shown()
{
    emit background(false);
    return true;
}

bool TStpTmpPathPage::hiding()
{
    if (pathLine_)
        kycSetGlobalString(QStringLiteral("tmp_path"), pathLine_->text(), true);
    return true;
}

void TStpTmpPathPage::browsePath()
{
    const QString chosen = QFileDialog::getExistingDirectory(widget(), QStringLiteral("Choose a directory"),
                                                             extractionPath_, QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return;
    extractionPath_ = chosen;
    if (pathLine_)
        pathLine_->setText(QDir::toNativeSeparators(chosen));
}

void TStpTmpPathPage::showProductInfo()
{
    TStpMidDialog dialog(productInfo_, widget());
    dialog.setWindowTitle(QStringLiteral("Product Information"));
    dialog.exec();
}

void TStpTmpPathPage::commit()
{
    if (action())
        action()->publishInt(QStringLiteral("tmp_remove_files"), leaveFiles_ && leaveFiles_->isChecked() ? 1 : 0, true);
}
