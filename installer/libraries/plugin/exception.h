#pragma once
// The one exception of the wizard framework: a page reference that names a
// plug-in or action that does not exist.
#include <QByteArray>

#include <exception>

class TKycException : public std::exception {
public:
    // The message is also written to the standard output.
    explicit TKycException(const char* message);
    const char* message() const { return message_.constData(); }
    const char* what() const noexcept override { return message_.constData(); }

private:
    QByteArray message_;
};
