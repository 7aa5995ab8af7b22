#pragma once
// A manager over a set-up description written into a private folder, with
// the settings and registry stores kept in that folder too.
#include "installer/libraries/setup/stp_handler.h"
#include "installer/libraries/setup/stp_manager.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

// A handler whose setup answer and status the test chooses; it counts its runs.
class TScriptedHandler : public TStpHandler {
public:
    TScriptedHandler(TKycXmlNode* component, TStpManager* manager);
    static TStpHandler* create(TStpManager* manager, TKycXmlNode* component);

    bool setup() override;

    bool answer = true;
    int runs = 0;
};

class SetupTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString folder() const { return folder_.path(); }
    QString write(const QString& name, const QString& text) const;
    // Writes the description as setup.xml and loads it into a new manager.
    TStpManager& load(const QString& body);
    TStpManager& manager() { return *manager_; }
    TScriptedHandler* scripted(int index) const;

private:
    QTemporaryDir folder_;
    std::unique_ptr<TStpManager> manager_;
};
