#pragma once
// Images compiled into the program, found by name. Each part of the
// installer that carries pictures registers its table once; the pictures are
// decoded when first asked for and kept.
#include <QImage>
#include <QString>

struct SKycEmbeddedImage {
    const char* name;
    const unsigned char* data;  // an encoded image (PNG)
    int length;
};

// The table ends with an entry whose data is null. Registering the same
// table again does nothing.
void kycRegisterImageTable(const SKycEmbeddedImage* table);
void kycUnregisterImageTable(const SKycEmbeddedImage* table);
// A null image when no registered table holds the name.
QImage kycEmbeddedImage(const QString& name);
