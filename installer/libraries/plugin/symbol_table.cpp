#include "installer/libraries/plugin/symbol_table.h"

#include <QObject>
#include <QStringList>

void SKycSymbol::free()
{
    switch (kind) {
    case Double:
        delete value.d;
        break;
    case String:
        delete value.s;
        break;
    case Table:
        if (value.t)
            value.t->unref();
        break;
    default:
        break;
    }
    kind = Defined;
    value.p = nullptr;
}

namespace {

// A copy of the symbol that owns its own value (strings and doubles copied,
// nested tables shared).
SKycSymbol duplicate(const SKycSymbol& symbol)
{
    SKycSymbol copy = symbol;
    switch (symbol.kind) {
    case SKycSymbol::Double:
        copy.value.d = new double(*symbol.value.d);
        break;
    case SKycSymbol::String:
        copy.value.s = new QString(*symbol.value.s);
        break;
    case SKycSymbol::Table:
        if (symbol.value.t)
            symbol.value.t->ref();
        break;
    default:
        break;
    }
    return copy;
}

}  // namespace

TKycSymbolTable::TKycSymbolTable(const TKycSymbolTable& other) { merge(other); }

TKycSymbolTable::~TKycSymbolTable() { clear(); }

TKycSymbolTable::Resolved TKycSymbolTable::resolve(const QString& name) const
{
    const QStringList parts = name.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    const TKycSymbolTable* table = this;
    auto it = table->map_.constFind(parts[0]);
    if (it == table->map_.constEnd())
        return {};
    int index = 0;
    const SKycSymbol* symbol = &it.value();
    while (symbol && symbol->kind == SKycSymbol::Table && symbol->value.t && parts.size() - index >= 2) {
        table = symbol->value.t;
        ++index;
        auto next = table->map_.constFind(parts[index]);
        symbol = next == table->map_.constEnd() ? nullptr : &next.value();
    }
    if (parts.size() - index != 1)
        return {};
    return {const_cast<TKycSymbolTable*>(table), parts[index]};
}

const SKycSymbol* TKycSymbolTable::find(const QString& name) const
{
    const Resolved at = resolve(name);
    if (!at.table)
        return nullptr;
    auto it = at.table->map_.constFind(at.part);
    return it == at.table->map_.constEnd() ? nullptr : &it.value();
}

void TKycSymbolTable::store(const QString& name, const SKycSymbol& symbol)
{
    const Resolved at = resolve(name);
    if (at.table && at.table != this) {
        at.table->store(at.part, symbol);
        return;
    }
    auto it = map_.find(name);
    if (it != map_.end()) {
        it.value().free();
        map_.erase(it);
    }
    map_.insert(name, symbol);
}

void TKycSymbolTable::define(const QString& name) { store(name, SKycSymbol{}); }

void TKycSymbolTable::setBool(const QString& name, bool value)
{
    SKycSymbol symbol;
    symbol.kind = SKycSymbol::Bool;
    symbol.value.b = value;
    store(name, symbol);
}

void TKycSymbolTable::setInt(const QString& name, int value)
{
    SKycSymbol symbol;
    symbol.kind = SKycSymbol::Int;
    symbol.value.i = value;
    store(name, symbol);
}

void TKycSymbolTable::setDouble(const QString& name, double value)
{
    SKycSymbol symbol;
    symbol.kind = SKycSymbol::Double;
    symbol.value.d = new double(value);
    store(name, symbol);
}

void TKycSymbolTable::setPointer(const QString& name, void* value)
{
    SKycSymbol symbol;
    symbol.kind = SKycSymbol::Pointer;
    symbol.value.p = value;
    store(name, symbol);
}

void TKycSymbolTable::setObject(const QString& name, QObject* value)
{
    SKycSymbol symbol;
    symbol.kind = SKycSymbol::Object;
    symbol.value.o = value;
    store(name, symbol);
}

void TKycSymbolTable::setString(const QString& name, const QString& value)
{
    SKycSymbol symbol;
    symbol.kind = SKycSymbol::String;
    symbol.value.s = new QString(value);
    store(name, symbol);
}

void TKycSymbolTable::setString(const QString& name, const char* value) { setString(name, QString::fromUtf8(value)); }

void TKycSymbolTable::setTable(const QString& name, TKycSymbolTable* value)
{
    SKycSymbol symbol;
    symbol.kind = SKycSymbol::Table;
    symbol.value.t = value;
    if (value)
        value->ref();
    store(name, symbol);
}

int TKycSymbolTable::kind(const QString& name) const
{
    const SKycSymbol* symbol = find(name);
    return symbol ? symbol->kind : SKycSymbol::Undefined;
}

bool TKycSymbolTable::contains(const QString& name) const { return find(name) != nullptr; }

bool TKycSymbolTable::toBool(const QString& name) const
{
    const SKycSymbol* symbol = find(name);
    if (!symbol)
        return false;
    switch (symbol->kind) {
    case SKycSymbol::Defined:
        return true;
    case SKycSymbol::Bool:
        return symbol->value.b;
    case SKycSymbol::Int:
        return symbol->value.i != 0;
    case SKycSymbol::Double:
        return *symbol->value.d != 0.0;
    case SKycSymbol::Pointer:
        return symbol->value.p != nullptr;
    // An object answers like the other pointer kinds.
    case SKycSymbol::Object:
        return symbol->value.o != nullptr;
    case SKycSymbol::String:
        return !symbol->value.s->isEmpty();
    case SKycSymbol::Table:
        return symbol->value.t != nullptr;
    default:
        return false;
    }
}

int TKycSymbolTable::toInt(const QString& name) const
{
    const SKycSymbol* symbol = find(name);
    if (!symbol)
        return 0;
    switch (symbol->kind) {
    case SKycSymbol::Bool:
        return symbol->value.b ? 1 : 0;
    case SKycSymbol::Int:
        return symbol->value.i;
    case SKycSymbol::Double:
        return static_cast<int>(*symbol->value.d);
    case SKycSymbol::String:
        return symbol->value.s->toInt(nullptr, 10);
    default:
        return 0;
    }
}

double TKycSymbolTable::toDouble(const QString& name) const
{
    const SKycSymbol* symbol = find(name);
    if (!symbol)
        return 0.0;
    switch (symbol->kind) {
    case SKycSymbol::Bool:
        return symbol->value.b ? 1.0 : 0.0;
    case SKycSymbol::Int:
        return symbol->value.i;
    case SKycSymbol::Double:
        return *symbol->value.d;
    case SKycSymbol::String:
        return symbol->value.s->toDouble();
    default:
        return 0.0;
    }
}

QString TKycSymbolTable::toString(const QString& name) const
{
    const SKycSymbol* symbol = find(name);
    if (!symbol)
        return QString();
    switch (symbol->kind) {
    case SKycSymbol::Bool:
        return symbol->value.b ? QStringLiteral("true") : QStringLiteral("false");
    case SKycSymbol::Int:
        return QString::number(symbol->value.i);
    case SKycSymbol::Double:
        return QString::number(*symbol->value.d, 'g', 6);
    case SKycSymbol::Pointer:
        return QStringLiteral("QObject instance at %1")
            .arg(reinterpret_cast<quintptr>(symbol->value.p), 16, 16, QLatin1Char('0'));
    case SKycSymbol::String:
        return *symbol->value.s;
    case SKycSymbol::Table:
        return QStringLiteral("Symbol Table");
    default:
        return QString();
    }
}

void* TKycSymbolTable::pointer(const QString& name) const
{
    const SKycSymbol* symbol = find(name);
    return symbol && symbol->kind == SKycSymbol::Pointer ? symbol->value.p : nullptr;
}

QObject* TKycSymbolTable::object(const QString& name) const
{
    const SKycSymbol* symbol = find(name);
    return symbol && symbol->kind == SKycSymbol::Object ? symbol->value.o : nullptr;
}

TKycSymbolTable* TKycSymbolTable::table(const QString& name) const
{
    const SKycSymbol* symbol = find(name);
    return symbol && symbol->kind == SKycSymbol::Table ? symbol->value.t : nullptr;
}

void TKycSymbolTable::remove(const QString& name)
{
    const Resolved at = resolve(name);
    TKycSymbolTable* table = at.table && at.table != this ? at.table : this;
    const QString key = table == this ? name : at.part;
    auto it = table->map_.find(key);
    if (it == table->map_.end())
        return;
    it.value().free();
    table->map_.erase(it);
}

void TKycSymbolTable::clear()
{
    // Taken out first, so a nested table that refers back to this one finds
    // an empty map while it is freed.
    QMap<QString, SKycSymbol> symbols;
    symbols.swap(map_);
    for (auto& symbol : symbols)
        symbol.free();
}

void TKycSymbolTable::merge(const TKycSymbolTable& other)
{
    if (&other == this)
        return;
    for (auto it = other.map_.constBegin(); it != other.map_.constEnd(); ++it) {
        auto existing = map_.find(it.key());
        if (existing != map_.end())
            existing.value().free();
        map_.insert(it.key(), duplicate(it.value()));
    }
}

void TKycSymbolTable::unref()
{
    if (--refCount_ == 0)
        delete this;
}

TKycSymbolTable& kycGlobalSymbols()
{
    static TKycSymbolTable table;
    return table;
}
