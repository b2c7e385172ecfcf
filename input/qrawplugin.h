#ifndef QRAWPLUGIN_H
#define QRAWPLUGIN_H

#include <QImageIOPlugin>

// Camera RAW files for QImageReader, decoded by LibRaw. Linked statically and imported by
// every executable that links this library.
class QRawPlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "qrawplugin.json")

public:
    Capabilities capabilities(QIODevice *device, const QByteArray &format) const override;
    QImageIOHandler *create(QIODevice *device, const QByteArray &format = QByteArray()) const override;
};

#endif // QRAWPLUGIN_H
