#pragma once
// Turns message identifiers and texts into the text the user sees: looked up
// in the XML configuration for the current locale, translated, tokens
// expanded and white space tidied.
#include <QObject>
#include <QString>

class TKycPluginBase;
class TKycXmlNode;

class TKycMessageFactory : public QObject {
    Q_OBJECT
public:
    TKycMessageFactory(TKycPluginBase* owner, TKycXmlNode* node, const QString& context, int flags, bool climb);
    TKycMessageFactory(const TKycMessageFactory& other);
    TKycMessageFactory& operator=(const TKycMessageFactory& other);

    virtual QString message(const QString& identifier);
    virtual QString lookup(const QString& identifier);
    // A null context means the factory's own; an empty one skips translation.
    virtual QString format(const QString& text, const QString& context);
    virtual QString expand(const QString& text);

    void setNode(TKycXmlNode* node) { node_ = node; }
    TKycXmlNode* node() const { return node_; }
    void setOwner(TKycPluginBase* owner) { owner_ = owner; }
    TKycPluginBase* owner() const { return owner_; }
    void setContext(const QString& context) { context_ = context; }
    QString context() const { return context_; }
    void setFlags(int flags) { flags_ = flags; }
    int flags() const { return flags_; }

private:
    TKycXmlNode* node_;
    TKycPluginBase* owner_;
    QString context_;
    int flags_;
    bool climb_;
};
