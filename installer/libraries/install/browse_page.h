#pragma once
// Picks one existing file or folder for the set-up, as the description's
// "browser" section asks; the choice is kept as the manager's "browsepath".
#include "installer/libraries/wizard/plugin_page.h"

#include <memory>

class QLabel;
class QPushButton;
class TStpBrowseValidator;
class TStpManager;

class TStpBrowsePage : public TKycPluginPage {
    Q_OBJECT
public:
    explicit TStpBrowsePage(TKycPluginAction* action);
    ~TStpBrowsePage() override;

    QString title() const override;
    QString sideBarImageName() const override;
    QString messageText() const;

public slots:
    bool prepare() override;
    bool build(TKycFrame* parent) override;
    bool showing() override;
    bool shown() override;
    bool hiding() override;
    void setBrowseButtonText(const QString& text);
    QString selectTarget();
    void setTarget(const QString& path) { target_ = path; }
    QString target() const;
    void changeTarget();
    bool validateTarget(const QString& path);

signals:
    void newTarget(const QString& path);
    void changeBrowseButtonText(const QString& text);

private:
    QWidget* pageWidget_ = nullptr;
    QLabel* fpHead_ = nullptr;
    QLabel* fpMsg_ = nullptr;
    QPushButton* fpPushButton_ = nullptr;
    QString browsePath_;
    QString target_;
    TStpManager* manager_ = nullptr;
    TStpBrowseValidator* validator_ = nullptr;
    std::unique_ptr<TStpBrowseValidator> ownValidator_;
};

// Registers a validator as the manager's "browsevalidator"; the caller keeps it.
void stpSetBrowseValidator(TStpManager* manager, TStpBrowseValidator* validator);
