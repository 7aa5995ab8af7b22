#pragma once
// Chooses the folder the payload is extracted into (the global "tmp_path"):
// searches the usual places for one that is writable and has room, shows the
// choice and checks every edit at once.
#include "installer/libraries/wizard/plugin_page.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TKycXmlNode;
class TStpManager;

class TStpTmpPathPage : public TKycPluginPage {
    Q_OBJECT
public:
    enum PathState { Usable = 0, NotCreatable = 1, NoRoom = 5 };

    explicit TStpTmpPathPage(TKycPluginAction* action);
    ~TStpTmpPathPage() override;

    QString title() const override;
    QString sideBarImageName() const override;

    int pathState(const QString& path, quint32& freeKilobytes) const;
    // The first writable candidate with the room asked for; null when none.
    QString findLocation(quint32 minimumKilobytes) const;
    QString readMidFile(const QString& fileName) const;
    static QString resolvePath(const QString& base, const QString& subPath);

    QString extractionPath() const { return extractionPath_; }
    QString productInfo() const { return productInfo_; }
    quint32 minimumFreeSpace() const { return minimumFreeSpace_; }
    // The verdict of the last check, empty for a usable path.
    QString verdict() const;

public slots:
    bool build(TKycFrame* parent) override;
    bool showing() override;
    bool shown() override;
    bool hiding() override;
    bool prepare() override;
    void browsePath();
    void showProductInfo();
    void commit() override;
    void pathChange(const QString& path);

private:
    void readEarlyConfiguration(const QString& contextDirectory);

    QLabel* fpHead_ = nullptr;
    QLabel* fileMsg_ = nullptr;
    QLineEdit* pathLine_ = nullptr;
    QPushButton* pbBrowse_ = nullptr;
    QPushButton* lblProductInfo_ = nullptr;
    QCheckBox* leaveFiles_ = nullptr;
    TStpManager* manager_ = nullptr;
    QString extractionPath_;
    QString productInfo_;
    TKycXmlNode* configuration_ = nullptr;
    quint32 minimumFreeSpace_ = 0;
};
