#pragma once
// Lists of found files, one entry per file: two paths name the same file
// only when they are equal, letter case included, as on this file system.
#include "installer/libraries/io/file_entry.h"

#include <QList>
#include <QObject>
#include <QSet>

class TKycFileList : public QObject {
public:
    explicit TKycFileList(QObject* parent = nullptr) : QObject(parent) {}
    ~TKycFileList() override { clear(); }

    // False (the entry left to the caller) when the file is already listed.
    bool add(TKycFile* entry);
    // A new entry for the path, owned by the list; null for a duplicate.
    virtual TKycFile* createEntry(const QString& path);
    void clear();
    // By rank, then base name, then absolute path.
    void sort();
    static int compare(const TKycFile* a, const TKycFile* b);

    void setInsertAtFront(bool front) { front_ = front; }
    int count() const { return entries_.size(); }
    TKycFile* at(int index) const { return entries_.value(index); }

private:
    QList<TKycFile*> entries_;
    QSet<QString> paths_;
    bool front_ = false;
};

class TKycExecutableList : public TKycFileList {
public:
    using TKycFileList::TKycFileList;
    TKycFile* createEntry(const QString& path) override;
};
