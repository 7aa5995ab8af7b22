#include "installer/libraries/plugin/command_line.h"

#include "installer/libraries/plugin/global_values.h"
#include "installer/libraries/plugin/log.h"

#include <QRegularExpression>

namespace {

void defineParameter(const QString& text)
{
    static const QRegularExpression definition(QStringLiteral("([-_\\w]+)=(.+)"));
    const QRegularExpressionMatch match = definition.match(text);
    if (!match.hasMatch())
        return;
    kycSetGlobalString(match.captured(1), match.captured(2), false);
    kycLog(QStringLiteral("Setting Command Line Parameter: %1 = %2").arg(match.captured(1), match.captured(2)));
}

}  // namespace

TKycCommandLine::TKycCommandLine(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    scan(arguments);
}

TKycCommandLine::TKycCommandLine(const QStringList& arguments) { scan(arguments); }

void TKycCommandLine::scan(const QStringList& arguments)
{
    bool definitionNext = false;
    for (const QString& argument : arguments) {
        if (definitionNext) {
            defineParameter(argument);
            definitionNext = false;
        } else if (argument.startsWith(QLatin1Char('-'))) {
            // Letters other than "p" are switches nobody reads.
            for (int i = 1; i < argument.size(); ++i) {
                if (argument[i] != QLatin1Char('p'))
                    continue;
                if (i + 1 < argument.size())
                    defineParameter(argument.mid(i + 1));
                else
                    definitionNext = true;
                break;
            }
        } else {
            arguments_ << argument;
        }
    }
}
