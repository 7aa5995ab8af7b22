// Pictures by name: inline "PNG:" text, embedded tables and brand variants.
#include "installer/libraries/plugin/pixmap.h"
#include "installer/libraries/plugin/global_values.h"
#include "installer/libraries/plugin/image_sources.h"
#include "installer/libraries/plugin/tests/settings_fixture.h"

#include <QApplication>
#include <QBuffer>

namespace {

// Encodes a one-colour picture as PNG bytes in memory; PNG is lossless, so a single pixel later
// tells which picture was loaded.
QByteArray png(QColor colour)
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QColor colourOf(const QPixmap& pixmap) { return pixmap.toImage().pixelColor(0, 0); }

// Adds a GUI application to the settings fixture, because a QPixmap cannot be created without one.
class PixmapTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        // Must come before the application is constructed, as the platform plugin is chosen there;
        // "offscreen" needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    }
    // Declared before app, so that the arguments the application refers to are destroyed after it.
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
};

}  // namespace

TEST_F(PixmapTest, InlineHexInEitherCaseWithBlanks)
{
    const QString hex = QString::fromLatin1(png(Qt::green).toHex());
    QString written;
    // Each seventh digit is in upper case, and each 16 digits are followed by a blank: a space
    // after index 15, a newline after index 31, and so on.
    for (int i = 0; i < hex.size(); ++i) {
        written += i % 7 == 0 ? hex[i].toUpper() : hex[i];
        if (i % 16 == 15)
            written += i % 32 == 31 ? "\n" : " ";
    }
    EXPECT_EQ(colourOf(kycLoadPixmap("PNG:" + written)), QColor(Qt::green));
    // An odd digit at the end is ignored.
    EXPECT_EQ(colourOf(kycLoadPixmap("PNG:" + hex + "7")), QColor(Qt::green));
    // The bytes 01 02 decode as hex but form no picture.
    EXPECT_TRUE(kycLoadPixmap("PNG:0102").isNull());
    EXPECT_TRUE(kycLoadPixmap("png:" + hex).isNull());
    EXPECT_TRUE(kycLoadPixmap("").isNull());
}

TEST_F(PixmapTest, EmbeddedAndBrandedPictures)
{
    const QByteArray plain = png(Qt::red);
    const QByteArray branded = png(Qt::blue);
    // The entries point into the two byte arrays, which therefore have to outlive the
    // registration; the null entry ends the table.
    const SKycEmbeddedImage table[] = {
        {"side.png", reinterpret_cast<const unsigned char*>(plain.constData()), int(plain.size())},
        {"pro_side.png", reinterpret_cast<const unsigned char*>(branded.constData()), int(branded.size())},
        {"pro_only.png", reinterpret_cast<const unsigned char*>(branded.constData()), int(branded.size())},
        {nullptr, nullptr, 0}};
    kycRegisterImageTable(table);
    // Registering the same table twice is harmless: the single unregister call below still removes
    // its names.
    kycRegisterImageTable(table);
    EXPECT_EQ(colourOf(kycLoadPixmap("side.png")), QColor(Qt::red));
    EXPECT_TRUE(kycLoadPixmap("missing.png").isNull());

    kycSetGlobalString("brand", "pro");
    EXPECT_EQ(kycBrandingTag(), "pro");
    EXPECT_EQ(colourOf(kycLoadBrandedPixmap("side.png")), QColor(Qt::blue));
    // There is no "pro_pro_only.png", so the lookup falls back to the name as given.
    EXPECT_EQ(colourOf(kycLoadBrandedPixmap("pro_only.png")), QColor(Qt::blue));
    EXPECT_TRUE(kycLoadBrandedPixmap("other.png").isNull());
    kycUnregisterImageTable(table);
    EXPECT_TRUE(kycLoadPixmap("side.png").isNull());
}
