#include "installer/libraries/plugin/xml_node.h"

#include <expat.h>

#include <QCoreApplication>
#include <QIODevice>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// Entries marked for this platform win over unmarked ones in a selection.
const char kPreferredPlatform[] = "linux";
constexpr int kParseBlockSize = 8192;

QString escaped(const QString& text, bool inAttribute)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else if (c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (inAttribute && c == QLatin1Char('"'))
            out += QLatin1String("&quot;");
        else
            out += c;
    }
    return out;
}

}  // namespace

// ---- TKycXmlNode ----

TKycXmlNode::TKycXmlNode(TKycXmlNode* parent)
{
    if (parent && parent->isNotNull())
        parent->appendChild(this);
}

TKycXmlNode::~TKycXmlNode()
{
    for (TKycXmlNode* child : children_) {
        child->parent_ = nullptr;
        delete child;
    }
}

QString TKycXmlNode::name() const { return QStringLiteral("__node__"); }

QList<int> TKycXmlNode::candidates(const QString&) const
{
    QList<int> all;
    for (int i = 0; i < children_.size(); ++i)
        all << i;
    return all;
}

TKycXmlNode* TKycXmlNode::find(const QString& name, const TKycDomFilterList& filters, int start)
{
    const QList<int> positions = candidates(name);
    // Plain and data nodes visit every child, whatever the filters say.
    const bool filtered = type() == ElementType;
    for (int i = qMax(start, 0); i < positions.size(); ++i) {
        TKycXmlNode* node = children_[positions[i]];
        if (!filtered || filters.matches(node))
            return node;
    }
    return nullNode();
}

TKycXmlNode* TKycXmlNode::find(const QString& name, const TKycDomFilterList& filters) { return find(name, filters, 0); }

QString TKycXmlNode::attribute(const QString&) const { return QString(); }

int TKycXmlNode::appendChild(TKycXmlNode* child)
{
    if (isNull())
        return -1;
    child->parent_ = this;
    children_.append(child);
    return children_.size() - 1;
}

QString TKycXmlNode::text() const
{
    QString text;
    for (const TKycXmlNode* child : children_)
        if (child->type() == DataType)
            text += child->text();
    return text;
}

void TKycXmlNode::removeChildAt(int position)
{
    children_[position]->parent_ = nullptr;
    children_.removeAt(position);
}

TKycXmlNode* TKycXmlNode::take(const QString& name, const TKycDomFilterList& filters)
{
    TKycXmlNode* found = find(name, filters);
    if (found->isNull())
        return found;
    removeChildAt(children_.indexOf(found));
    return found;
}

void TKycXmlNode::write(QTextStream& stream) const
{
    for (const TKycXmlNode* child : children_)
        child->write(stream);
}

TKycXmlNode* TKycXmlNode::parent() const { return parent_ ? parent_ : nullNode(); }

TKycXmlNode* TKycXmlNode::child(int position) const
{
    return position >= 0 && position < children_.size() ? children_[position] : nullNode();
}

TKycXmlNode* TKycXmlNode::nullNode()
{
    static TKycXmlNode null;
    return &null;
}

void TKycXmlNode::writeDocument(QTextStream& stream) const
{
    stream.setCodec("UTF-8");
    stream << "<?xml version='1.0' encoding='utf-8' ?>\n";
    write(stream);
}

// ---- parsing ----

namespace {

struct ParseState {
    TKycXmlNode* current;
    TKycXmlData* data = nullptr;
};

void XMLCALL startElement(void* user, const XML_Char* name, const XML_Char** attributes)
{
    auto* state = static_cast<ParseState*>(user);
    if (state->current->isNull())
        return;
    auto* element = new TKycXmlElement(state->current, QString::fromUtf8(name));
    for (int i = 0; attributes[i]; i += 2)
        element->setAttribute(QString::fromUtf8(attributes[i]), QString::fromUtf8(attributes[i + 1]));
    state->current = element;
    state->data = nullptr;
}

void XMLCALL endElement(void* user, const XML_Char*)
{
    auto* state = static_cast<ParseState*>(user);
    state->current = state->current->parent();
    state->data = nullptr;
}

void XMLCALL characterData(void* user, const XML_Char* text, int length)
{
    auto* state = static_cast<ParseState*>(user);
    const QString run = QString::fromUtf8(text, length);
    if (state->data)
        state->data->appendText(run);
    else if (state->current->isNotNull())
        state->data = new TKycXmlData(state->current, run);
}

}  // namespace

void TKycXmlNode::parse(QIODevice& device)
{
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser)
        return;
    ParseState state{this};
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(parser, startElement, endElement);
    XML_SetCharacterDataHandler(parser, characterData);
    bool ok = true;
    char block[kParseBlockSize];
    while (ok) {
        const qint64 length = device.read(block, sizeof block);
        if (length <= 0)
            break;
        ok = XML_Parse(parser, block, static_cast<int>(length), XML_FALSE) == XML_STATUS_OK;
    }
    if (ok)
        XML_Parse(parser, block, 0, XML_TRUE);
    XML_ParserFree(parser);
}

void TKycXmlNode::parse(QTextStream& stream)
{
    // The text is handed on as UTF-8, which the parser is told to expect.
    QByteArray bytes = stream.readAll().toUtf8();
    ParseState state{this};
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser)
        return;
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(parser, startElement, endElement);
    XML_SetCharacterDataHandler(parser, characterData);
    bool ok = true;
    for (int offset = 0; ok && offset < bytes.size(); offset += kParseBlockSize) {
        const int length = qMin(kParseBlockSize, bytes.size() - offset);
        ok = XML_Parse(parser, bytes.constData() + offset, length, XML_FALSE) == XML_STATUS_OK;
    }
    if (ok)
        XML_Parse(parser, bytes.constData(), 0, XML_TRUE);
    XML_ParserFree(parser);
}

// ---- selection ----

TKycXmlNode* TKycXmlNode::select(const QString& path)
{
    static const QRegularExpression filtered(QStringLiteral("([-_\\w]+)\\(([^)]+)\\)"));
    const QString platform = QLatin1String(kPreferredPlatform);
    TKycXmlNode* current = this;
    for (const QString& part : path.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
        if (current->isNull())
            break;
        QString name = part;
        TKycDomFilterList filters;
        const QRegularExpressionMatch match = filtered.match(part);
        if (match.hasMatch()) {
            name = match.captured(1);
            filters = TKycDomFilterList(match.captured(2));
        }
        TKycXmlNode* unmarked = nullptr;
        TKycXmlNode* preferred = nullptr;
        for (TKycXmlNodeIterator it(current, name, filters); !it.atEnd(); it.next()) {
            const QString marked = it.current()->attribute(QStringLiteral("platform"));
            if (marked == platform) {
                preferred = it.current();
                break;
            }
            if (marked.isEmpty() && !unmarked)
                unmarked = it.current();
        }
        current = preferred ? preferred : unmarked ? unmarked : nullNode();
    }
    return current == this ? nullNode() : current;
}

QString TKycXmlNode::childText(const QString& path) { return select(path)->text(); }

QString TKycXmlNode::localizedText(const QString& path, const QString& locale)
{
    TKycXmlNode* node = select(path);
    if (node->isNull())
        return QString(QLatin1String(""));
    const QString localization = QStringLiteral("localization");
    for (TKycXmlNodeIterator it(node, localization); !it.atEnd(); it.next()) {
        TKycXmlNode* child = it.current();
        if (child->name() == localization && child->attribute(QStringLiteral("locale")) == locale)
            return child->text();
    }
    QString context = node->attribute(QStringLiteral("i18n"));
    if (context.isEmpty())
        context = QStringLiteral("@default");
    return QCoreApplication::translate(context.toUtf8().constData(), node->text().toUtf8().constData());
}

// ---- TKycXmlElement ----

TKycXmlElement::TKycXmlElement(TKycXmlNode* parent, const QString& name) : TKycXmlNode(nullptr), name_(name)
{
    if (parent && parent->isNotNull())
        parent->appendChild(this);
}

QString TKycXmlElement::attribute(const QString& name) const { return attributes_.value(name); }

int TKycXmlElement::appendChild(TKycXmlNode* child)
{
    const int position = TKycXmlNode::appendChild(child);
    index_[child->name()].append(position);
    return position;
}

QString TKycXmlElement::text() const
{
    QString text;
    for (int position : index_.value(QStringLiteral("__data__")))
        text += child(position)->text();
    return text;
}

QList<int> TKycXmlElement::candidates(const QString& name) const
{
    if (!name.isNull())
        return index_.value(name);
    QList<int> all;
    for (const QList<int>& positions : index_)
        all += positions;
    return all;
}

TKycXmlNode* TKycXmlElement::take(const QString& name, const TKycDomFilterList& filters)
{
    TKycXmlNode* found = find(name, filters);
    if (found->isNull())
        return found;
    int position = 0;
    while (child(position) != found)
        ++position;
    removeChildAt(position);
    for (auto it = index_.begin(); it != index_.end();) {
        QList<int>& positions = it.value();
        positions.removeOne(position);
        for (int& p : positions)
            if (p > position)
                --p;
        it = positions.isEmpty() ? index_.erase(it) : std::next(it);
    }
    return found;
}

int TKycXmlElement::count(const QString& name) const
{
    return name.isNull() ? childCount() : index_.value(name).size();
}

void TKycXmlElement::write(QTextStream& stream) const
{
    stream << '<' << name_;
    for (auto it = attributes_.constBegin(); it != attributes_.constEnd(); ++it)
        stream << ' ' << it.key() << "=\"" << escaped(it.value(), true) << '"';
    stream << '>';
    TKycXmlNode::write(stream);
    stream << "</" << name_ << '>';
}

// ---- TKycXmlData ----

TKycXmlData::TKycXmlData(TKycXmlNode* parent, const QString& text) : TKycXmlNode(nullptr), text_(text)
{
    if (parent && parent->isNotNull())
        parent->appendChild(this);
}

QString TKycXmlData::name() const { return QStringLiteral("__data__"); }

void TKycXmlData::write(QTextStream& stream) const { stream << escaped(text_, false); }

// ---- TKycXmlNodeIterator ----

TKycXmlNodeIterator::TKycXmlNodeIterator(TKycXmlNode* node, const QString& name, const TKycDomFilterList& filters)
    : name_(name), filters_(filters)
{
    setNode(node);
}

void TKycXmlNodeIterator::setNode(TKycXmlNode* node)
{
    node_ = node;
    reset(true);
}

void TKycXmlNodeIterator::reset(bool skip)
{
    candidates_ = node_ ? node_->candidates(name_) : QList<int>();
    entry_ = -1;
    position_ = -1;
    if (skip)
        advance(0);
}

void TKycXmlNodeIterator::advance(int from)
{
    const bool filtered = node_ && node_->type() == TKycXmlNode::ElementType;
    for (int i = from; i < candidates_.size(); ++i) {
        if (!filtered || filters_.matches(node_->child(candidates_[i]))) {
            entry_ = i;
            position_ = candidates_[i];
            return;
        }
    }
    entry_ = -1;
    position_ = -1;
}

void TKycXmlNodeIterator::next()
{
    if (!atEnd())
        advance(entry_ + 1);
}

TKycXmlNode* TKycXmlNodeIterator::current() const
{
    return atEnd() ? TKycXmlNode::nullNode() : node_->child(position_);
}

TKycXmlElement* TKycXmlNodeIterator::currentElement() const
{
    TKycXmlNode* node = current();
    return node->type() == TKycXmlNode::ElementType ? static_cast<TKycXmlElement*>(node) : nullptr;
}

TKycXmlData* TKycXmlNodeIterator::currentData() const
{
    TKycXmlNode* node = current();
    return node->type() == TKycXmlNode::DataType ? static_cast<TKycXmlData*>(node) : nullptr;
}

bool TKycXmlNodeIterator::operator==(const TKycXmlNodeIterator& other) const
{
    if (atEnd() || other.atEnd())
        return atEnd() && other.atEnd();
    if (node_ != other.node_ || position_ != other.position_)
        return false;
    if (node_->type() != TKycXmlNode::ElementType)
        return true;
    return name_ == other.name_ && filters_ == other.filters_ && entry_ == other.entry_;
}
