#pragma once
// Brace tokens such as "{product}" in texts, filled from XML nodes and the
// symbol tables of wizard objects.
#include <QRegularExpression>
#include <QString>

#include <functional>

class QObject;
class TKycXmlNode;

// The value of a name for an object: its own value, then (with climb) its
// plug-in ancestors' and the global one; without an object, the global one.
QString kycSymbolValue(const QString& name, QObject* object, bool climb);
// The node's localised text or attribute of the name, then (with climb) its
// ancestors'.
QString kycNodeValue(const QString& name, TKycXmlNode* node, bool climb);

// A token with a null value stays as written; any other value replaces it
// and is itself expanded, down to a nesting limit past which the token is
// left and an error logged.
QString kycExpandSymbols(const QString& text, QObject* object, bool climb);
QString kycExpandTokens(const QString& text, TKycXmlNode* node, QObject* object, bool climb);
// The text of the selected child, its tokens expanded; null when missing.
QString kycNodeText(const QString& path, TKycXmlNode* node, QObject* object);

// How deep values may insert further tokens.
constexpr int kMaxTokenNesting = 32;

// The scan under the expansions above, for other token patterns: valueOf
// answers a null string for a token to leave as written.
QString kycExpandBraces(const QString& text, const QRegularExpression& token,
                        const std::function<QString(const QString&)>& valueOf);
