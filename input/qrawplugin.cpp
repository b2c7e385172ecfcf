#include "qrawplugin.h"

#include "rawiohandler.h"

QImageIOPlugin::Capabilities QRawPlugin::capabilities(QIODevice *device, const QByteArray &format) const
{
    static const char *const knownFormats[] = {"crw", "cr2", "arw", "sr2", "srf",
                                               "nef", "dng", "tif", "tiff"};

    // A format name is compared only up to its first zero byte.
    const QByteArray name(format.constData());
    for (const char *known : knownFormats) {
        if (name == known)
            return CanRead;
    }

    if (!format.isEmpty() || !device || !device->isReadable())
        return {};
    return RawIOHandler::canRead(device) ? CanRead : Capabilities();
}

QImageIOHandler *QRawPlugin::create(QIODevice *device, const QByteArray &format) const
{
    auto *handler = new RawIOHandler;
    handler->setDevice(device);
    handler->setFormat(format);
    return handler;
}
