#pragma once
// A package read through Windows Installer: its Property table and its
// summary information, each read once into a symbol table.
#include "installer/libraries/msi/stp_msi_library.h"
#include "installer/libraries/plugin/symbol_table.h"

class TStpMsiSummaryInformation;

class TStpMsiDatabase : public TStpMsiBase {
    Q_OBJECT
public:
    enum Mode { DirectCreate = 0, Create = 1, Direct = 2, ReadOnly = 3, Transact = 4, PatchFile = 5 };

    TStpMsiDatabase(TStpMsiBase* library, const QString& path, int mode = ReadOnly);
    ~TStpMsiDatabase() override;

    void open() override;
    void close() override;
    TKycSymbolTable& readProperties();
    TStpMsiSummaryInformation* summaryInformation(int updateCount);
    QString path() const { return path_; }
    MSIHANDLE handle() const { return handle_; }
    bool isOpen() const { return opened_; }

private:
    MSIHANDLE handle_ = 0;
    bool opened_ = false;
    TKycSymbolTable properties_;
    int stored_ = 0;  // a table holding nothing is read again
    QString path_;
    int mode_;
    TStpMsiSummaryInformation* summary_ = nullptr;
};

class TStpMsiSummaryInformation : public TStpMsiBase {
    Q_OBJECT
public:
    TStpMsiSummaryInformation(TStpMsiDatabase* database, int updateCount);
    ~TStpMsiSummaryInformation() override;

    void open() override;
    void close() override;
    TKycSymbolTable& readProperties();

private:
    TStpMsiDatabase* database_;
    int updateCount_;
    MSIHANDLE handle_ = 0;
    TKycSymbolTable properties_;
    int stored_ = 0;  // a table holding nothing is read again
};
