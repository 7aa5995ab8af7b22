#pragma once
// The documentation handler's introduction: where the documentation can be
// read without installing it.
#include "installer/libraries/wizard/plugin_page.h"

class QLabel;
class TStpManager;

class TStpCorvidDocsIntroPage : public TKycPluginPage {
    Q_OBJECT
public:
    explicit TStpCorvidDocsIntroPage(TKycPluginAction* action);

    QString title() const override;
    QString sideBarImageName() const override;
    QString headText() const;

public slots:
    bool prepare() override { return true; }
    bool build(TKycFrame* parent) override;
    bool shown() override;
    bool hiding() override { return true; }

private:
    QLabel* fpHead_ = nullptr;
    TStpManager* manager_ = nullptr;
};
