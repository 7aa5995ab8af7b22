#pragma once
// The page the installation runs on: lists the chosen components with their
// states, runs the set-up manager as soon as it shows, relays progress and
// messages, then removes the extracted files and writes the statistics file.
#include "installer/libraries/setup/stp_types.h"
#include "installer/libraries/wizard/plugin_page.h"

#include <QMap>
#include <QStringList>

class QLabel;
class QTreeWidgetItem;
class TStpHandler;
class TStpListView;
class TStpManager;

class TStpListPage : public TKycPluginPage {
    Q_OBJECT
public:
    explicit TStpListPage(TKycPluginAction* action);

    QString title() const override;
    QString sideBarImageName() const override;

    bool failed() const { return failed_; }
    QString headText() const;
    QString messageText() const;
    TStpListView* list() const { return handlerlist_; }

public slots:
    bool prepare() override;
    bool build(TKycFrame* parent) override;
    bool showing() override;
    bool shown() override;
    bool hiding() override { return true; }
    void reload();
    void start();
    void progUpdate(int position, int max);
    void progMessage(const QString& message);
    void stateChange(STP::eStatus state, TStpHandler* handler);
    void cancel() override;
    void exceptionMessage(STP::eMessageType type, TStpHandler* handler);

protected slots:
    void startImpl();

private:
    void removeExtractedFiles();

    QLabel* fpHead_ = nullptr;
    TStpListView* handlerlist_ = nullptr;
    QLabel* methodMsg_ = nullptr;
    TStpManager* manager_ = nullptr;
    QMap<TStpHandler*, QTreeWidgetItem*> items_;
    bool failed_ = false;
    QStringList messages_;
};

// Removes the empty folders from directory up to, not including, boundary;
// stops at a root, a link or a folder that is not empty.
void stpRemoveEmptyFolders(const QString& directory, const QString& boundary);
