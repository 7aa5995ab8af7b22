#pragma once
// The tree every installer XML file is read into. A shared null node stands
// for "not found", so lookups chain without tests for absent nodes.
#include "installer/libraries/plugin/xml_filter.h"

#include <QList>
#include <QMap>
#include <QString>

class QIODevice;
class QTextStream;

class TKycXmlNode {
public:
    enum Type { NodeType = 1, ElementType = 2, DataType = 3 };

    explicit TKycXmlNode(TKycXmlNode* parent = nullptr);
    TKycXmlNode(const TKycXmlNode&) = delete;
    TKycXmlNode& operator=(const TKycXmlNode&) = delete;
    // Children are owned: a subtree that must outlive its root is taken out
    // of it first.
    virtual ~TKycXmlNode();

    virtual int type() const { return NodeType; }
    virtual QString name() const;
    virtual TKycXmlNode* find(const QString& name, const TKycDomFilterList& filters, int start);
    virtual TKycXmlNode* find(const QString& name, const TKycDomFilterList& filters = TKycDomFilterList::none());
    virtual QString attribute(const QString& name) const;
    virtual int appendChild(TKycXmlNode* child);
    virtual QString text() const;
    virtual TKycXmlNode* take(const QString& name, const TKycDomFilterList& filters = TKycDomFilterList::none());
    virtual void write(QTextStream& stream) const;

    // Positions of the children that a find for the name visits, in order.
    virtual QList<int> candidates(const QString& name) const;

    TKycXmlNode* parent() const;
    void setParent(TKycXmlNode* node) { parent_ = node; }
    int childCount() const { return children_.size(); }
    TKycXmlNode* child(int position) const;

    static TKycXmlNode* nullNode();
    bool isNull() const { return this == nullNode(); }
    bool isNotNull() const { return !isNull(); }

    // Fills this node from a document; a broken document keeps what was read
    // before the fault.
    void parse(QIODevice& device);
    void parse(QTextStream& stream);
    void writeDocument(QTextStream& stream) const;

    TKycXmlNode* select(const QString& path);
    QString childText(const QString& path);
    QString localizedText(const QString& path, const QString& locale);

protected:
    void removeChildAt(int position);

private:
    TKycXmlNode* parent_ = nullptr;
    QList<TKycXmlNode*> children_;
};

class TKycXmlElement : public TKycXmlNode {
public:
    TKycXmlElement(TKycXmlNode* parent, const QString& name);

    int type() const override { return ElementType; }
    QString name() const override { return name_; }
    QString attribute(const QString& name) const override;
    int appendChild(TKycXmlNode* child) override;
    QString text() const override;
    TKycXmlNode* take(const QString& name, const TKycDomFilterList& filters = TKycDomFilterList::none()) override;
    void write(QTextStream& stream) const override;
    QList<int> candidates(const QString& name) const override;
    // With a null name, all children.
    virtual int count(const QString& name) const;

    void setAttribute(const QString& name, const QString& value) { attributes_.insert(name, value); }
    const QMap<QString, QString>& attributes() const { return attributes_; }

private:
    QMap<QString, QString> attributes_;
    QMap<QString, QList<int>> index_;
    QString name_;
};

class TKycXmlData : public TKycXmlNode {
public:
    TKycXmlData(TKycXmlNode* parent, const QString& text);

    int type() const override { return DataType; }
    QString name() const override;
    QString text() const override { return text_; }
    void write(QTextStream& stream) const override;
    void appendText(const QString& text) { text_ += text; }

private:
    QString text_;
};

// Walks the children of a node that match a name and filters.
class TKycXmlNodeIterator {
public:
    TKycXmlNodeIterator() = default;  // at the end
    TKycXmlNodeIterator(TKycXmlNode* node, const QString& name,
                        const TKycDomFilterList& filters = TKycDomFilterList::none());
    virtual ~TKycXmlNodeIterator() = default;

    virtual void setNode(TKycXmlNode* node);
    // Back to the start; with skip, on to the first match.
    virtual void reset(bool skip);

    void next();
    bool atEnd() const { return position_ < 0; }
    int position() const { return position_; }
    TKycXmlNode* current() const;
    TKycXmlElement* currentElement() const;
    TKycXmlData* currentData() const;
    bool operator==(const TKycXmlNodeIterator& other) const;
    bool operator!=(const TKycXmlNodeIterator& other) const { return !(*this == other); }

private:
    void advance(int from);

    TKycXmlNode* node_ = nullptr;
    QString name_;
    TKycDomFilterList filters_;
    QList<int> candidates_;
    int entry_ = -1;
    int position_ = -1;
};
