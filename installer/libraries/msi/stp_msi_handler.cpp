#include "installer/libraries/msi/stp_msi_handler.h"

#include "installer/libraries/io/reg_key.h"
#include "installer/libraries/msi/stp_msi_database.h"
#include "installer/libraries/msi/stp_versions.h"
#include "installer/libraries/plugin/log.h"
#include "installer/libraries/plugin/path_utils.h"
#include "installer/libraries/plugin/system_utils.h"
#include "installer/libraries/plugin/token_expansion.h"
#include "installer/libraries/plugin/xml_node.h"
#include "installer/libraries/setup/stp_manager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVector>

namespace {

const SStpMessage kMsiMessages[] = {
    {1602, QT_TRANSLATE_NOOP("TStpHandler", "You have chosen to terminate the installation of {display_name}.")},
    {1638, QT_TRANSLATE_NOOP("TStpHandler",
                             "Another version of this product is already installed. Installation of this version "
                             "cannot continue. To configure or remove the existing version of this product, use "
                             "Add/Remove Programs in Control Panel.")},
    {1642, QT_TRANSLATE_NOOP("TStpHandler", "Windows installer could not find an installed product to patch.")},
    {3010, QT_TRANSLATE_NOOP("TStpHandler", "A restart is required to complete the install.")},
    {0, nullptr},
};

const char* const kPackageDiffers = QT_TRANSLATE_NOOP(
    "TStpMsiHandler",
    "{display_name} could not be installed because a package with the same version number is already installed. "
    "Please remove the existing installation using Add/Remove Programs in the Control Panel and run setup again.");

const QString kUninstallKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\currentVersion\\Uninstall\\");
const QString kUserDataKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\currentVersion\\Installer\\UserData\\");

constexpr unsigned int kFilter = 0x71F;
constexpr w32::REGSAM kWow64Key = 0x0100;

const char16_t* utf16(const QString& text) { return reinterpret_cast<const char16_t*>(text.utf16()); }

// Searches only read the store.
w32::REGSAM searchAccess() { return w32::KEY_READ | (kycProcessorArchitecture() == 3 ? kWow64Key : 0); }

}  // namespace

TStpMsiHandler::TStpMsiHandler(TKycXmlNode* component, TStpManager* manager)
    : TStpHandler(component, manager, QStringLiteral("msi"))
{
    addMessageTable(kMsiMessages);
    package_ = new TStpMsiDatabase(stpMsiLibrary(), packagePath(), TStpMsiDatabase::ReadOnly);
}

TStpMsiHandler::~TStpMsiHandler()
{
    if (package_)
        package_->release();
}

TStpHandler* TStpMsiHandler::create(TStpManager* manager, TKycXmlNode* component)
{
    return new TStpMsiHandler(component, manager);
}

void TStpMsiHandler::registerFactory() { TStpManager::registerHandlerFactory(QStringLiteral("msi"), &create); }

QString TStpMsiHandler::packagePath() const
{
    auto* self = const_cast<TStpMsiHandler*>(this);
    const QString name = self->configValue(QStringLiteral("installer"));
    if (QDir::isAbsolutePath(name))
        return name;
    const QString beside = QDir(kycAppPathValue()).filePath(name);
    // A package unpacked from the installer's payload lies below the
    // manager's root path instead.
    if (name.isEmpty() || QFileInfo::exists(beside))
        return beside;
    const QString found = self->resolvePath(name);
    return found.isEmpty() ? beside : found;
}

QString TStpMsiHandler::expanded(const QString& text)
{
    return kycExpandTokens(text, configuration(), stpManager(), true);
}

void TStpMsiHandler::mergeProperties(TStpMsiDatabase* database, TKycSymbolTable& into)
{
    kycLog(QStringLiteral("loading Database properties"));
    into.merge(database->readProperties());
    kycLog(QStringLiteral("loading Summary properties"));
    into.merge(database->summaryInformation(0)->readProperties());
    kycLog(QStringLiteral("done loading properties"));
}

void TStpMsiHandler::loadPackageProperties()
{
    if (propertiesLoaded_)
        return;
    mergeProperties(package_, packageProperties_);
    propertiesLoaded_ = !packageProperties_.toString(QStringLiteral("ProductCode")).isEmpty();
}

bool TStpMsiHandler::findInstalledProperties(const QString& productCode, const QString& productName,
                                             TKycSymbolTable& out)
{
    kycLog(QStringLiteral("retrieving installed summary properties for %1").arg(productCode));
    const w32::REGSAM access = searchAccess();
    QString uninstallString;
    TRegKey uninstall(w32::HKEY_LOCAL_MACHINE, kUninstallKey, access);
    if (uninstall.open() == 0) {
        TRegKey entry;
        long found = uninstall.openSubkey(productCode, entry);
        for (int index = 0; found != 0 && index < uninstall.subkeyCount(); ++index) {
            QString name;
            long result = uninstall.enumSubkey(index, name);
            if (result != 0) {
                kycLog(QStringLiteral("Could not get uninstall subkey name %1:%2").arg(index).arg(errorText(result)));
                continue;
            }
            TRegKey candidate;
            if ((result = uninstall.openSubkey(name, candidate)) != 0) {
                kycLog(QStringLiteral("Could not open subkey %1:%2").arg(name, errorText(result)));
                continue;
            }
            QString displayName;
            if ((result = candidate.readString(QStringLiteral("DisplayName"), displayName)) != 0) {
                kycLog(QStringLiteral("can't retrieve display name for %1:%2").arg(name, errorText(result)));
                continue;
            }
            if (displayName == productName)
                found = uninstall.openSubkey(name, entry);
        }
        if (found != 0 || entry.readString(QStringLiteral("UninstallString"), uninstallString) != 0) {
            kycLog(QStringLiteral("can't find UninstallString for %1").arg(productCode));
            return false;
        }
    }
    kycLog(QStringLiteral("Uninstall string for %1 is %2").arg(productCode, uninstallString));

    TRegKey userData(w32::HKEY_LOCAL_MACHINE, kUserDataKey, access);
    if (userData.open() != 0) {
        kycLog(QStringLiteral("Could not open userdata at %1").arg(kUserDataKey));
        return false;
    }
    for (int user = 0; user < userData.subkeyCount(); ++user) {
        QString userName;
        long result = userData.enumSubkey(user, userName);
        if (result != 0) {
            kycLog(QStringLiteral("Could not get Userdata subkey name %1:%2 ").arg(user).arg(errorText(result)));
            continue;
        }
        kycLog(QStringLiteral("Checking Userdata subkey: %1 (%2)").arg(user).arg(userName));
        TRegKey userKey;
        if ((result = userData.openSubkey(userName, userKey)) != 0) {
            kycLog(QStringLiteral("Could not open subkey %1:%2").arg(userName, errorText(result)));
            continue;
        }
        TRegKey products;
        if ((result = userKey.openSubkey(QStringLiteral("Products"), products)) != 0) {
            kycLog(QStringLiteral("Could not open products key %1:%2")
                       .arg(kUserDataKey + userName + QStringLiteral("\\Products"), errorText(result)));
            continue;
        }
        for (int index = 0; index < products.subkeyCount(); ++index) {
            QString productKeyName;
            if ((result = products.enumSubkey(index, productKeyName)) != 0) {
                kycLog(QStringLiteral("Could not get subkey name for %1:%2").arg(index).arg(errorText(result)));
                continue;
            }
            const QString keyPath = kUserDataKey + userName + QStringLiteral("\\Products\\") + productKeyName;
            TRegKey product;
            if ((result = products.openSubkey(productKeyName, product)) != 0) {
                kycLog(QStringLiteral("Could not open subkey %1:%2").arg(productKeyName, errorText(result)));
                continue;
            }
            TRegKey properties;
            if ((result = product.openSubkey(QStringLiteral("InstallProperties"), properties)) != 0) {
                kycLog(QStringLiteral("Could not open properties key %1:%2").arg(keyPath, errorText(result)));
                continue;
            }
            QString candidate;
            if ((result = properties.readString(QStringLiteral("UninstallString"), candidate)) != 0) {
                kycLog(QStringLiteral("could not open uninstallstring for %1:%2").arg(keyPath, errorText(result)));
                continue;
            }
            if (candidate != uninstallString)
                continue;
            QString localPackage;
            if ((result = properties.readString(QStringLiteral("LocalPackage"), localPackage)) != 0) {
                kycLog(QStringLiteral("could not get LocalPackage for %1:%2").arg(keyPath, errorText(result)));
                continue;
            }
            auto* cached = new TStpMsiDatabase(stpMsiLibrary(), localPackage, TStpMsiDatabase::ReadOnly);
            cached->open();
            const bool opened = cached->isOpen();
            if (opened)
                mergeProperties(cached, out);
            cached->release();
            if (opened)
                return true;
        }
    }
    return false;
}

STP::eStatus TStpMsiHandler::status()
{
    kycLog(QStringLiteral("Checking Install status for \"%1\"").arg(displayName()));
    loadPackageProperties();
    const QString productCode = packageProperties_.toString(QStringLiteral("ProductCode"));
    const QString packageCode = packageProperties_.toString(QStringLiteral("PackageCode"));
    const QString version = packageProperties_.toString(QStringLiteral("ProductVersion"));
    const QString productName = packageProperties_.toString(QStringLiteral("ProductName"));
    TKycXmlNode* versionNode =
        configuration() ? configuration()->select(QStringLiteral("version")) : TKycXmlNode::nullNode();
    const bool ignorePoint = versionNode->attribute(QStringLiteral("ignorePoint")) == QLatin1String("True");
    const bool ignoreMinor = versionNode->attribute(QStringLiteral("ignoreMinor")) == QLatin1String("True");

    // Without a comparison the package is installed: nothing says it is there.
    STP::eStatus result = STP::NotInstalled;
    if (productCode.isEmpty())
        return result;
    TKycSymbolTable installed;
    if (!findInstalledProperties(productCode, productName, installed)) {
        kycLog(QStringLiteral("Installing \"%1\" because it is not installed").arg(displayName()));
        return STP::Unavailable;
    }
    kycLog(QStringLiteral("successfully located installed summary properties for %1").arg(productName));
    QString installedVersion = installed.toString(QStringLiteral("ProductVersion"));
    TStpMsiLibrary* msi = stpMsiLibrary();
    if (installedVersion.isEmpty() && msi->MsiQueryProductStateW(utf16(productCode)) == msi::kInstallStateDefault) {
        MSIHANDLE product = 0;
        if (msi->MsiOpenProductW(utf16(productCode), &product) == 0) {
            QVector<char16_t> buffer(1024);
            MSIDWORD size = 1024;
            if (msi->MsiGetProductPropertyW(product, u"ProductVersion", buffer.data(), &size) == 0)
                installedVersion = QString::fromUtf16(buffer.data(), static_cast<int>(size));
            package_->closeHandle(product, QStringLiteral("product"));
        }
    }
    if (installedVersion.isEmpty())
        return result;
    kycLog(QStringLiteral("New Version is %1, old: %2").arg(version, installedVersion));
    switch (CompareVersions(installedVersion, version, ignorePoint, ignoreMinor)) {
    case -1:
        result = decide(QStringLiteral("upgrade_state_action"), QStringLiteral("install"), QStringLiteral("Upgrade"),
                        QString(), QStringLiteral("@default"));
        break;
    case 0:
        if (!packageCode.isEmpty() && packageCode == installed.toString(QStringLiteral("PackageCode"))) {
            kycLog(QStringLiteral("Not installing \"%1\" because package code matches installed package")
                       .arg(displayName()));
            result = STP::Installed;
        } else {
            result = decide(QStringLiteral("pkgdif_state_action"), QStringLiteral("fail"),
                            QStringLiteral("package code differs"),
                            expanded(QCoreApplication::translate("TStpMsiHandler", kPackageDiffers)), QString());
        }
        break;
    case 1:
        result = decide(QStringLiteral("downgrade_state_action"), QStringLiteral("hold"), QStringLiteral("Downgrade"),
                        QString(), QStringLiteral("@default"));
        break;
    default:
        break;
    }
    if (result == STP::Unknown)
        result = decide(QStringLiteral("unknown_state_action"), QStringLiteral("hold"),
                        QStringLiteral("Can't confirm it is the same version"), QString(), QStringLiteral("@default"));
    return result;
}

bool TStpMsiHandler::setup()
{
    progressUsesActionData_ = false;
    progressPosition_ = 0;
    progressStep_ = 1;
    progressTotal_ = 100;
    progressForward_ = true;
    progressScripting_ = false;

    const QString installer = resolvePath(configValue(QStringLiteral("installer")));
    QString commandLine = configValue(QStringLiteral("command_line"));
    const QString type = configValue(QStringLiteral("type"), QStringLiteral("install"));

    TStpMsiLibrary* msi = stpMsiLibrary();
    const bool ownInterface = style() == StyleFull;
    INSTALLUI_HANDLERW previous = nullptr;
    if (ownInterface) {
        msi->MsiSetInternalUI(msi::kUiLevelFull, nullptr);
        emit background(true);
    } else {
        msi->MsiSetInternalUI(msi::kUiLevelNone, nullptr);
        previous = msi->MsiSetExternalUIW(&stpMsiExternalUiHandler, kFilter, this);
        emit background(false);
        // The set-up manager offers the restart at the end.
        commandLine += QStringLiteral(" REBOOT=ReallySuppress ");
    }

    MSIUINT result = 0;
    if (type == QLatin1String("install")) {
        kycLog(QStringLiteral("Installing Product %1 %2").arg(installer, commandLine));
        result = msi->MsiInstallProductW(utf16(installer), utf16(commandLine));
    } else if (type == QLatin1String("patch")) {
        result = msi->MsiApplyPatchW(utf16(installer), nullptr, 0, utf16(commandLine));
    }

    if (!ownInterface)
        msi->MsiSetExternalUIW(previous, 0, nullptr);

    if (result == msi::kSuccess || result == msi::kSuccessRebootRequired) {
        if (result == msi::kSuccessRebootRequired) {
            kycLog(QStringLiteral("advising manager %1 needs a reboot").arg(installer));
            stpManager()->setNeedReboot();
        }
        kycLog(QStringLiteral("Successfully installed %1").arg(installer));
        setStatus(STP::Installed);
        return true;
    }
    setStatus(STP::Failed);
    setException(STP::Fatal, expanded(errorText(static_cast<int>(result))));
    return false;
}

int stpMsiExternalUiHandler(void* context, MSIUINT messageType, const char16_t* message)
{
    auto* handler = static_cast<TStpMsiHandler*>(context);
    return handler->msiMessage(messageType, message ? QString::fromUtf16(message) : QString());
}

int TStpMsiHandler::msiMessage(unsigned int type, const QString& msg)
{
    const int flags = static_cast<int>(type & 0x00FFFFFFu);
    switch (type & 0xFF000000u) {
    case 0x00000000u:
        return msiFatalExit(msg, flags);
    case 0x01000000u:
        return msiError(msg, flags);
    case 0x02000000u:
        return msiWarning(msg, flags);
    case 0x03000000u:
        return msiUser(msg);
    case 0x04000000u:
        return msiInfo(msg);
    case 0x05000000u:
        return msiFilesInUse(msg);
    case 0x06000000u:
        return msiResolveSource(msg);
    case 0x07000000u:
        return msiOutOfDiskSpace(msg);
    case 0x08000000u:
        return msiActionStart(msg);
    case 0x09000000u:
        return msiActionData(msg);
    case 0x0A000000u:
        return msiProgress(msg);
    case 0x0B000000u:
        return msiCommonData(msg);
    case 0x0C000000u:
        return msiInitialize();
    case 0x0D000000u:
        return msiTerminate();
    case 0x0E000000u:
        return msiShowDialog();
    default:
        return 0;
    }
}

int TStpMsiHandler::msiFatalExit(const QString& message, int)
{
    setException(STP::Fatal, message);
    return 1;
}

int TStpMsiHandler::msiError(const QString& message, int)
{
    setException(STP::Error, message);
    return 1;
}

int TStpMsiHandler::msiWarning(const QString& message, int)
{
    setException(STP::Warning, message);
    return 1;
}

int TStpMsiHandler::msiUser(const QString&) { return 1; }
int TStpMsiHandler::msiInfo(const QString&) { return 1; }
int TStpMsiHandler::msiFilesInUse(const QString&) { return 0; }
int TStpMsiHandler::msiResolveSource(const QString&) { return 0; }
int TStpMsiHandler::msiOutOfDiskSpace(const QString&) { return 1; }
int TStpMsiHandler::msiActionStart(const QString&) { return 1; }
int TStpMsiHandler::msiCommonData(const QString&) { return 1; }
int TStpMsiHandler::msiInitialize() { return 1; }
int TStpMsiHandler::msiTerminate() { return 1; }
int TStpMsiHandler::msiShowDialog() { return 1; }

bool TStpMsiHandler::parseProgressFields(const QString& message, int* values, int count)
{
    if (!values || count <= 0)
        return false;
    static const QRegularExpression fieldNumber(QStringLiteral("^(\\d+):"));
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    for (int i = 0; i < count; ++i)
        values[i] = 0;
    const QStringList pieces = message.split(whiteSpace, Qt::SkipEmptyParts);
    int index = 0;
    for (const QString& piece : pieces) {
        const QRegularExpressionMatch match = fieldNumber.match(piece);
        if (match.hasMatch()) {
            index = match.captured(1).toInt() - 1;
            if (index < 0 || index >= count)
                return false;
            continue;
        }
        values[index] = piece.toInt();
    }
    return !pieces.isEmpty();
}

int TStpMsiHandler::msiProgress(const QString& message)
{
    int f[4];
    if (parseProgressFields(message, f, 4)) {
        switch (f[0]) {
        case 0: {
            progressForward_ = f[2] == 0;
            progressTotal_ = f[1];
            progressPosition_ = progressForward_ ? 0 : progressTotal_;
            emit progressUpdate(progressScripting_ ? progressTotal_ : progressPosition_, progressTotal_);
            progressScripting_ = f[3] == 1;
            break;
        }
        case 1:
            if (f[2] != 0) {
                progressStep_ = progressForward_ ? f[1] : -f[1];
                progressUsesActionData_ = true;
            } else {
                progressUsesActionData_ = false;
            }
            break;
        case 2:
            if (progressTotal_ != 0) {
                progressPosition_ += progressForward_ ? f[1] : -f[1];
                emit progressUpdate(progressPosition_, progressTotal_);
            }
            break;
        case 3:
            progressTotal_ += f[1];
            emit progressUpdate(progressPosition_, progressTotal_);
            break;
        default:
            emit progressUpdate(progressPosition_, progressTotal_);
            break;
        }
    }
    return stpManager()->isCancelRequested() ? 2 : 1;
}

int TStpMsiHandler::msiActionData(const QString&)
{
    if (progressUsesActionData_) {
        progressPosition_ += progressStep_;
        emit progressUpdate(progressPosition_, progressTotal_);
    }
    return 1;
}
