#pragma once
// The task "Install Software": decides whether the program carries a payload,
// builds the page chain from the requirements check to the reboot advice, and
// owns the payload and the free-space monitors that the pages share.
#include "installer/libraries/wizard/plugin_action.h"

class TKycFreeDiskSpaceMonitorCollection;
class TKycPluginPage;
class TPayload;
class TStpManager;
class TStpPlugin;

class TStpInstallAction : public TKycPluginAction {
    Q_OBJECT
public:
    // programPath is the file that may carry the payload; empty means the
    // running program (its argument 0).
    explicit TStpInstallAction(TStpPlugin* plugin, const QString& programPath = QString());
    ~TStpInstallAction() override;

    TPayload* payload() const { return payload_; }
    TKycFreeDiskSpaceMonitorCollection* freeSpaceMonitors() const { return freeSpaceMonitors_; }
    TStpManager* setupManager() const;

    // Runs between the temporary-folder page and the unpack page (or, without
    // a payload, before the component page); shows nothing.
    void prepareConfiguration();

    // The private folder of this run inside "tmp_path", made on first use;
    // empty when it cannot be made.
    QString extractionPath();

    // True when a program of that path never looks for a payload.
    static bool isPlainSetupName(const QString& programPath);

public slots:
    void updatePriority() override;

private:
    void createExtractionParents(const QString& path);

    TStpPlugin* plugin_;
    TPayload* payload_ = nullptr;
    TKycFreeDiskSpaceMonitorCollection* freeSpaceMonitors_ = nullptr;
    QString extractionPath_;
};

// The set-up manager a page works with: the plug-in's "SetupManager".
TStpManager* stpSetupManager(const TKycPluginPage* page);
// The install action of a page, when it is one.
TStpInstallAction* stpInstallAction(const TKycPluginPage* page);
