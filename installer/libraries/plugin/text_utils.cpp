#include "installer/libraries/plugin/text_utils.h"

#include <QRegularExpression>

QString kycSimplifyText(const QString& text, int flags)
{
    if (flags & 2) {
        static const QRegularExpression space(QStringLiteral("\\s+"));
        return QString(text).remove(space);
    }
    if (flags & 1)
        return text.simplified();
    return text;
}

QString kycWrapText(const QString& text, int width)
{
    QString result;
    QString word;
    int lineLength = 0;
    auto appendWord = [&](bool withBlank) {
        if (lineLength + word.size() >= width) {
            result += QLatin1Char('\n');
            lineLength = 0;
        }
        result += word;
        lineLength += word.size();
        if (withBlank) {
            result += QLatin1Char(' ');
            ++lineLength;
        }
        word.clear();
    };
    for (QChar c : text) {
        if (c == QLatin1Char(' ')) {
            appendWord(true);
        } else if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
                   c.category() == QChar::Other_Control) {
            result += word;
            result += QLatin1Char('\n');
            word.clear();
            lineLength = 0;
        } else {
            word += c;
        }
    }
    if (!word.isEmpty())
        appendWord(false);
    return result;
}

namespace {

struct Region {
    int code;
    const char* name;
};
const Region kRegions[] = {{1, "americas"}, {2, "emea"}, {3, "asia-pacific"}, {-1, "beta"}};

}  // namespace

QString kycRegionName(int code)
{
    for (const Region& region : kRegions)
        if (region.code == code)
            return QLatin1String(region.name);
    return QStringLiteral("unknown");
}

int kycRegionCode(const QString& name)
{
    for (const Region& region : kRegions)
        if (name == QLatin1String(region.name))
            return region.code;
    return 0;
}

QString kycFormatBytes(double bytes) { return QStringLiteral("%1 bytes").arg(static_cast<qint64>(bytes)); }

QStringList kycSplitCommandLine(const QString& text)
{
    enum class State { Between, Plain, Quoted };
    QStringList arguments;
    QString current;
    State state = State::Between;
    auto finish = [&] {
        if (!current.isEmpty())
            arguments << current;
        current.clear();
        state = State::Between;
    };
    for (QChar c : text) {
        const bool blank = c == QLatin1Char(' ') || c == QLatin1Char('\t');
        const bool quote = c == QLatin1Char('"');
        switch (state) {
        case State::Between:
            if (quote)
                state = State::Quoted;
            else if (!blank) {
                current += c;
                state = State::Plain;
            }
            break;
        case State::Plain:
            if (blank)
                finish();
            else
                current += c;
            break;
        case State::Quoted:
            if (quote)
                finish();
            else
                current += c;
            break;
        }
    }
    finish();
    return arguments;
}
