#pragma once
// One key of the registry store, opened on demand. Results are the store's
// Windows error codes, 0 for success.
#include "platform/os/registry.h"

#include <QByteArray>
#include <QString>

class TRegKey {
public:
    TRegKey(w32::HKEY root = w32::HKEY_LOCAL_MACHINE, const QString& path = QString(),
            w32::REGSAM access = w32::KEY_READ);
    TRegKey(const TRegKey&) = delete;
    TRegKey& operator=(const TRegKey&) = delete;
    virtual ~TRegKey();

    long open(bool reopen = false);
    long openOrCreate();
    void close();
    bool isOpen() const { return handle_ != nullptr; }
    w32::HKEY handle();
    void reset(w32::HKEY root);
    void setPath(const QString& path);
    QString path() const { return path_; }
    w32::HKEY root() const { return root_; }
    w32::REGSAM access() const { return access_; }
    // Takes root, path and access of the other key (closed).
    void copyFrom(const TRegKey& other);

    // Reads at most size characters; the text stops at the first zero.
    long readString(const QString& name, QString& text, int size = 1024);
    long writeString(const QString& name, const QString& text);
    long readDword(const QString& name, quint32& value);
    long readBinary(const QString& name, QByteArray& data, int size);
    long writeBinary(const QString& name, const QByteArray& data);
    long writeDword(const QString& name, quint32 value);
    long deleteValue(const QString& name);
    long deleteAllValues();

    int valueCount();
    int subkeyCount();
    int longestValueName() const { return longestName_; }
    int longestValueData() const { return longestData_; }
    long enumValue(int index, QString& name, int maxCharacters = 1024);
    long enumSubkey(int index, QString& name, int maxCharacters = 1024);

    long openSubkey(const QString& name, TRegKey& key);
    long createSubkey(const QString& name, TRegKey& key);
    // Creates each "\"-separated component below the previous one; the out
    // key ends closed at the last component.
    long createPath(const QString& path, TRegKey& key);
    bool deleteTree(const QString& path);
    // Never deletes a predefined root itself.
    void deleteRecursive();

private:
    bool checkOpen(int line) const;
    void queryInfo();
    void raiseLongest(const QString& name, int bytes);

    int valueCount_ = -1;
    int subkeyCount_ = -1;
    int longestName_ = 0;
    int longestData_ = 0;
    w32::REGSAM access_;
    w32::HKEY handle_ = nullptr;
    w32::HKEY root_;
    QString path_;
};

// Maps HKEY_LOCAL_MACHINE to the install scope's store, writable: a machine
// store of the user's own in the store folder for a per-user install, the
// machine store itself for a system-wide one.
void kycMapInstallScope();
void kycMapInstallScope(bool systemWide);
