#include "installer/libraries/plugin/image_sources.h"

#include <QList>
#include <QMap>

namespace {

struct ImageRegistry {
    QList<const SKycEmbeddedImage*> tables;
    QMap<QString, QImage> decoded;
};

ImageRegistry& registry()
{
    static ImageRegistry instance;
    return instance;
}

}  // namespace

void kycRegisterImageTable(const SKycEmbeddedImage* table)
{
    if (table && !registry().tables.contains(table))
        registry().tables.append(table);
}

void kycUnregisterImageTable(const SKycEmbeddedImage* table)
{
    ImageRegistry& images = registry();
    images.tables.removeAll(table);
    for (const SKycEmbeddedImage* entry = table; entry && entry->data; ++entry)
        images.decoded.remove(QString::fromLatin1(entry->name));
}

QImage kycEmbeddedImage(const QString& name)
{
    ImageRegistry& images = registry();
    const auto known = images.decoded.constFind(name);
    if (known != images.decoded.constEnd())
        return *known;
    for (const SKycEmbeddedImage* table : images.tables) {
        for (const SKycEmbeddedImage* entry = table; entry->data; ++entry) {
            if (name != QLatin1String(entry->name))
                continue;
            QImage image;
            if (!image.loadFromData(entry->data, entry->length))
                return QImage();
            images.decoded.insert(name, image);
            return image;
        }
    }
    return QImage();
}
