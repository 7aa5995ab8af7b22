#pragma once
// Unpacks the whole payload into this run's extraction folder, hands the
// extracted description to the set-up manager and moves on by itself.
#include "installer/libraries/wizard/plugin_page.h"

class QLabel;
class TStpManager;

class TStpUnpackPage : public TKycPluginPage {
    Q_OBJECT
public:
    explicit TStpUnpackPage(TKycPluginAction* action);
    QString headText() const;

public slots:
    bool prepare() override;
    bool build(TKycFrame* parent) override;
    bool showing() override;
    bool shown() override;
    bool hiding() override { return true; }
    void unpack();

private:
    QLabel* fpHead_ = nullptr;
    TStpManager* manager_ = nullptr;
};
