// Draws the installer's pictures at build time: no file gives us artwork, so
// each picture is made from its name and size.
//   installer_artwork <folder> <name>:<width>:<height>:<alpha 0|1> ...
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QStringList>

#include <cstdio>

namespace {

// The same name always gives the same hue.
int hueOf(const QString& name)
{
    // The start value is fixed and unsigned arithmetic wraps, so runs agree; an empty name gives
    // 2166136261 % 360 = 61.
    unsigned hash = 2166136261u;
    for (QChar c : name)
        hash = (hash ^ c.unicode()) * 16777619u;
    return static_cast<int>(hash % 360);
}

QImage draw(const QString& name, int width, int height, bool alpha)
{
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, and the ellipse below does not cover the corners.
    image.fill(alpha ? Qt::transparent : Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor base = QColor::fromHsv(hueOf(name), 160, 200);
    QLinearGradient shade(0, 0, 0, height);
    shade.setColorAt(0, base.lighter(150));
    shade.setColorAt(1, base.darker(150));
    if (alpha) {
        painter.setPen(base.darker(200));
        painter.setBrush(shade);
        // At 100 by 100 the ellipse with its outline covers pixels 1 to 98, leaving a clear border
        // one pixel wide.
        painter.drawEllipse(QRect(1, 1, width - 3, height - 3));
    } else {
        painter.fillRect(image.rect(), shade);
        // Integer division: 400 wide gives a pen of 10, while 30 wide gives 0 and is raised to 1.
        painter.setPen(QPen(base.lighter(170), qMax(1, width / 40)));
        for (int y = height / 8; y < height; y += height / 8)
            painter.drawLine(0, y, width, y - height / 4);
    }
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: installer_artwork <folder> <name>:<width>:<height>:<alpha> ...\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (int i = 2; i < argc; ++i) {
        const QStringList fields = QString::fromLocal8Bit(argv[i]).split(QLatin1Char(':'));
        // A name holding a colon splits into more than four fields and is refused. Pictures
        // already written stay.
        if (fields.size() != 4) {
            std::fprintf(stderr, "installer_artwork: bad picture %s\n", argv[i]);
            return 2;
        }
        const QImage image = draw(fields[0], fields[1].toInt(), fields[2].toInt(), fields[3] == QLatin1String("1"));
        // The format is named because the file name may have no extension; the folder must exist,
        // as save does not make it.
        if (!image.save(folder.filePath(fields[0]), "PNG")) {
            std::fprintf(stderr, "installer_artwork: cannot write %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
