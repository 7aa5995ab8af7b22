#include "installer/libraries/plugin/pixmap.h"

#include "installer/libraries/plugin/global_values.h"
#include "installer/libraries/plugin/image_sources.h"
#include "installer/libraries/plugin/log.h"
#include "installer/libraries/plugin/path_utils.h"
#include "installer/libraries/plugin/text_utils.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

namespace {

// Each digit's low four bits, plus 9 for letters, so either case works.
QByteArray decodeHexDigits(const QByteArray& digits)
{
    QByteArray bytes(digits.size() / 2, '\0');
    for (int i = 0; i < bytes.size(); ++i) {
        auto digit = [](char c) {
            const int value = c & 0x0f;
            return (c & 0x40) ? value + 9 : value;
        };
        bytes[i] = static_cast<char>((digit(digits[2 * i]) << 4) | digit(digits[2 * i + 1]));
    }
    return bytes;
}

QPixmap inlinePng(const QString& text)
{
    kycLog(QStringLiteral("Loading PNG..."));
    const QByteArray digits = kycSimplifyText(text, 2).toLatin1();
    QImage image;
    if (image.loadFromData(decodeHexDigits(digits), "PNG")) {
        kycLog(QStringLiteral("Done loading PNG..."));
        return QPixmap::fromImage(image);
    }
    kycLog(QStringLiteral("Failed loading PNG..."));
    return QPixmap();
}

QString& cachedBrand()
{
    static QString brand;
    return brand;
}

}  // namespace

QPixmap kycLoadPixmap(const QString& name)
{
    kycLog(QStringLiteral("kycLoadPixmap: %1").arg(name.left(64)));
    static const QString inlinePrefix = QStringLiteral("PNG:");
    if (name.startsWith(inlinePrefix))
        return inlinePng(name.mid(inlinePrefix.size()));
    if (name.isEmpty())
        return QPixmap();
    const QImage image = kycEmbeddedImage(name);
    if (!image.isNull())
        return QPixmap::fromImage(image);
    kycLog(QStringLiteral("Could not find pixmap: %1").arg(name.left(64)));
    return QPixmap();
}

QString kycBrandingTag()
{
    QString& brand = cachedBrand();
    if (!brand.isEmpty())
        return brand;
    brand = kycGlobalValue(QStringLiteral("brand"));
    if (!brand.isEmpty())
        return brand;
    QString folder = kycAppPathValue();
    const QString key =
        QStringLiteral("BrandingSuffix/%1").arg(folder.replace(QLatin1Char('/'), QStringLiteral("!{BS}")));
    brand = kycGlobalValue(key);
    if (!brand.isEmpty()) {
        kycLog(QStringLiteral("reading persistent branding tag for key %1 = %2").arg(key, brand));
        kycSetGlobalString(QStringLiteral("brand"), brand, false);
    }
    return brand;
}

QPixmap kycLoadBrandedPixmap(const QString& name)
{
    const QString brand = kycBrandingTag();
    if (name.startsWith(brand)) {
        kycLog(QStringLiteral("Pixmap name already branded: %1").arg(name));
        return kycLoadPixmap(name);
    }
    const QPixmap branded = kycLoadPixmap(QStringLiteral("%1_%2").arg(brand, name));
    if (!branded.isNull()) {
        kycLog(QStringLiteral("Branded pixmap found: %1").arg(name));
        return branded;
    }
    kycLog(QStringLiteral("No branded pixmap found for: %1").arg(name));
    return kycLoadPixmap(name);
}

QRect kycDesktopRect()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}
