// Picture.cpp - a bitmap's pixels written as a PNG file's bytes through Qt's image writer.
#include "PlatformInternal.h"

#include <QBuffer>
#include <QImageWriter>

bool GetBitmapPng(HBITMAP bitmap, std::string& bytes)
{
    const TGdiObject* object = Layer::LiveObject(bitmap);
    if (!object || object->Kind != TGdiKind::Bitmap || object->Image.isNull())
        return false;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(object->Image))
        return false;
    bytes.assign(buffer.data().constData(), size_t(buffer.data().size()));
    return true;
}
