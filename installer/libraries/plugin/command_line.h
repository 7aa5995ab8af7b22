#pragma once
// The installer's command line: plain arguments in order; "-p name=value"
// (or "-pname=value") sets a global value.
#include <QString>
#include <QStringList>

class TKycCommandLine {
public:
    TKycCommandLine(int argc, char** argv);
    explicit TKycCommandLine(const QStringList& arguments);

    int count() const { return arguments_.size(); }
    // Null when the index is out of range.
    QString argument(int index) const { return arguments_.value(index); }

private:
    void scan(const QStringList& arguments);

    QStringList arguments_;
};
