#pragma once
// Checks a path chosen on the browse page. Any code may register a derived
// validator as the set-up manager's object "browsevalidator" to refuse paths
// with a message of its own; this one accepts every path.
#include <QString>

class TStpBrowseValidator {
public:
    virtual ~TStpBrowseValidator() = default;
    virtual bool validate(const QString& path)
    {
        (void)path;
        return true;
    }

    QString message() const { return message_; }
    void setMessage(const QString& message) { message_ = message; }
    void clearMessage() { message_ = QStringLiteral(""); }

private:
    QString message_;
};
