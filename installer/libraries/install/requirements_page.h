#pragma once
// The first page of the install: administrator rights and the disk space the
// description asks for on the system volume, the temporary volume and some
// volume big enough for the installation. Skipped when both are met.
#include "installer/libraries/plugin/number_formatter.h"
#include "installer/libraries/wizard/plugin_page.h"

#include <QMap>

class QLabel;
class QProgressBar;
class TKycFreeDiskSpaceMonitor;
class TKycFreeDiskSpaceMonitorCollection;
class TKycXmlNode;
class TStpManager;

// The administrator message for a locale.
QString stpAdminRightsMessage(const QString& locale);

class TStpRequirementsPage : public TKycPluginPage {
    Q_OBJECT
public:
    explicit TStpRequirementsPage(TKycPluginAction* action);
    ~TStpRequirementsPage() override;

    QString title() const override;
    QString sideBarImageName() const override;

    // True when no requirements element was found.
    virtual bool loadRequirements();
    void markMonitor(TKycFreeDiskSpaceMonitor* monitor, bool insufficient);

    QString heading() const { return heading_; }
    QString message() const { return message_; }
    // The row of a volume's bar, for tests and the markers.
    QWidget* rowOf(TKycFreeDiskSpaceMonitor* monitor) const;

public slots:
    bool prepare() override;
    bool build(TKycFrame* parent) override;
    bool showing() override;
    bool shown() override;
    bool hiding() override;
    void commit() override {}
    virtual void monitorTick();
    virtual bool checkRequirements();

private:
    TKycFreeDiskSpaceMonitorCollection* monitors() const;
    QString rowTitle(const QString& volume) const;

    QLabel* headingLabel_ = nullptr;
    QLabel* messageLabel_ = nullptr;
    TStpManager* manager_ = nullptr;
    QMap<TKycFreeDiskSpaceMonitor*, QProgressBar*> bars_;
    TKycXmlNode* requirements_ = nullptr;
    bool ownsRequirements_ = false;
    QString message_;
    QString heading_;
    TKycNumberFormatter sizeFormatter_{TKycNumberFormatter::LongTexts, -1};
    TKycNumberFormatter freeFormatter_{TKycNumberFormatter::LongTexts, -1};
};
