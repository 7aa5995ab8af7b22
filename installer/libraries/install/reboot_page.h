#pragma once
// The last page when a component asked for a reboot: a check box restarts
// the system as the wizard finishes.
#include "installer/libraries/wizard/plugin_page.h"

class QCheckBox;
class QLabel;
class TStpManager;

class TStpRebootPage : public TKycPluginPage {
    Q_OBJECT
public:
    explicit TStpRebootPage(TKycPluginAction* action);

    QString sideBarImageName() const override;
    QCheckBox* rebootBox() const { return rebootBox_; }

public slots:
    bool prepare() override;
    bool build(TKycFrame* parent) override;
    bool shown() override;
    bool hiding() override { return true; }
    void commit() override;

private:
    QLabel* fpHead_ = nullptr;
    QCheckBox* rebootBox_ = nullptr;
    TStpManager* manager_ = nullptr;
};
