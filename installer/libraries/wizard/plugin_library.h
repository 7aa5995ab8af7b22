#pragma once
// One plug-in library: its description "pcw_<name>.xml", the driver
// "pcw_<driver>.so" that the description names, the catalogues to load and
// the driver's entry function. Every file is taken from the plug-in folder
// (the installer's own folder) and nowhere else.
#include <QObject>
#include <QStringList>

class QLibrary;
class TKycPluginManager;
class TKycXmlNode;

// The entry function every driver exports; nonzero when it registered a
// plug-in.
extern "C" {
using KycPluginInit = int (*)(TKycPluginManager* manager, TKycXmlNode* plugin);
}

class TKycPluginLibrary : public QObject {
    Q_OBJECT
public:
    // An empty folder means the installer's own folder.
    explicit TKycPluginLibrary(const QString& libraryPath, const QString& folder = QString());
    ~TKycPluginLibrary() override;

    virtual void* resolve(const char* symbol);
    virtual bool load();
    virtual bool unload();

    bool isLoaded() const;
    QString libraryName() const;
    TKycXmlNode* pluginElement() const { return pluginElement_; }
    QString libraryPath() const { return libraryPath_; }
    QString configPath() const { return configPath_; }
    QString key() const { return QStringLiteral("%1::%2").arg(configPath_, libraryPath_); }
    QString configBaseName() const;
    QStringList catalogues() const;

    bool loadConfiguration();
    bool findConfiguration();
    bool initialize(TKycPluginManager* manager);

private:
    // The path inside the plug-in folder, or null for a path elsewhere.
    QString inFolder(const QString& path) const;
    QString driverName() const;

    QLibrary* library_ = nullptr;
    TKycXmlNode* pluginElement_ = nullptr;
    QString libraryPath_;
    QString configPath_;
    QString folder_;
};
