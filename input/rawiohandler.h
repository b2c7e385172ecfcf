#ifndef RAWIOHANDLER_H
#define RAWIOHANDLER_H

#include <QImageIOHandler>

#include <memory>

class RawIOHandlerPrivate;

// Decodes one camera RAW file through LibRaw. Requests for a size smaller than the
// embedded preview are served from the preview, skipping the raw decoding.
class RawIOHandler : public QImageIOHandler
{
public:
    RawIOHandler();
    ~RawIOHandler() override;

    bool canRead() const override;
    bool read(QImage *image) override;

    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant &value) override;
    bool supportsOption(ImageOption option) const override;

    // True when LibRaw can open the device's contents. Sequential devices are refused.
    static bool canRead(QIODevice *device);

private:
    std::unique_ptr<RawIOHandlerPrivate> d;
};

#endif // RAWIOHANDLER_H
