#pragma once
// The folder the documentation goes to: chosen, checked for permission,
// room and emptiness, and stored as the action's "destination_path".
#include "installer/libraries/wizard/plugin_page.h"

class QLabel;
class QPushButton;
class TStpManager;

class TStpGetDestinationPage : public TKycPluginPage {
    Q_OBJECT
public:
    explicit TStpGetDestinationPage(TKycPluginAction* action);

    QString title() const override;
    QString sideBarImageName() const override;

    QString destination() const;
    QString messageText() const;
    virtual QString registeredLocation() const;
    virtual QString homeLocation() const;
    virtual QString defaultDestination() const;
    virtual bool hasEnoughSpace(const QString& path, quint32 requiredMegabytes, quint32& freeMegabytes) const;

public slots:
    bool prepare() override;
    bool build(TKycFrame* parent) override;
    bool showing() override;
    bool hiding() override;
    void setDestination(const QString& path);
    void changeDestination();
    bool validateDestination(const QString& path);

signals:
    void newDestination(const QString& path);

private:
    QWidget* pageWidget_ = nullptr;
    QLabel* fpHead_ = nullptr;
    QLabel* fpMsg_ = nullptr;
    QPushButton* fpPushButton_ = nullptr;
    QString destination_;
    TStpManager* manager_ = nullptr;
};

// The registry key that records where the product and its documentation are.
QString stpDocsInstallKey(TStpManager* manager);
