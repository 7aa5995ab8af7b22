#pragma once
// Named, typed values that the wizard's objects exchange. Names may be
// dotted paths that lead through nested tables ("page.size").
#include <QMap>
#include <QString>

class QObject;
class TKycSymbolTable;

struct SKycSymbol {
    enum Kind : int {
        Undefined = 0,
        Defined = 1,
        Bool = 2,
        Int = 3,
        Double = 4,
        Pointer = 5,
        Object = 6,
        String = 7,
        Table = 8
    };
    int kind = Defined;
    // Pointer kinds keep their pointer at full width in the slot.
    union {
        bool b;
        int i;
        double* d;
        void* p;
        QObject* o;
        QString* s;
        TKycSymbolTable* t;
    } value{};

    // Deletes an owned double or string, releases a nested table, and leaves
    // the symbol defined without a value.
    void free();
};

class TKycSymbolTable {
public:
    TKycSymbolTable() = default;
    // A copy holds its own copies of strings and doubles and shares the
    // nested tables, so each table frees only what it owns.
    TKycSymbolTable(const TKycSymbolTable& other);
    TKycSymbolTable& operator=(const TKycSymbolTable&) = delete;
    virtual ~TKycSymbolTable();

    void define(const QString& name);
    void setBool(const QString& name, bool value);
    void setInt(const QString& name, int value);
    void setDouble(const QString& name, double value);
    void setPointer(const QString& name, void* value);
    void setObject(const QString& name, QObject* value);
    void setString(const QString& name, const QString& value);
    void setString(const QString& name, const char* value);
    void setTable(const QString& name, TKycSymbolTable* value);

    int kind(const QString& name) const;
    bool contains(const QString& name) const;
    bool toBool(const QString& name) const;
    int toInt(const QString& name) const;
    double toDouble(const QString& name) const;
    QString toString(const QString& name) const;
    void* pointer(const QString& name) const;
    QObject* object(const QString& name) const;
    TKycSymbolTable* table(const QString& name) const;

    void remove(const QString& name);
    void clear();
    void merge(const TKycSymbolTable& other);

    void ref() { ++refCount_; }
    void unref();
    int refCount() const { return refCount_; }

private:
    // Where a name lands: the table reached and the last part of the name;
    // table is null when the name does not resolve.
    struct Resolved {
        TKycSymbolTable* table = nullptr;
        QString part;
    };
    Resolved resolve(const QString& name) const;
    const SKycSymbol* find(const QString& name) const;
    // Stores the symbol (already owning its value) under the name.
    void store(const QString& name, const SKycSymbol& symbol);

    QMap<QString, SKycSymbol> map_;
    int refCount_ = 1;
};

// The table shared by the whole process.
TKycSymbolTable& kycGlobalSymbols();
