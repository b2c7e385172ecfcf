#include "iqhdrthread.h"

#include "iqhdrengine.h"
#include "tonemapreinhard.h"

#include <QDebug>

#include <exception>

IQHDRThread::IQHDRThread(IQHDREngine *engine, float gamma, float intensity, float lightAdapt,
                         float colorAdapt)
    : IQHDRThread(engine, reinhardToneMapping(gamma, intensity, lightAdapt, colorAdapt))
{
}

IQHDRThread::IQHDRThread(IQHDREngine *engine, const ToneMapSettings &settings)
    : QThread(nullptr), m_engine(engine), m_settings(settings)
{
}

void IQHDRThread::run()
{
    QImage image;
    int code = 0;
    // An exception must not leave the thread: it would end the program. A library failure
    // (out of memory on a large set, say) is reported as a run without a picture.
    try {
        code = m_engine->createHDR();
        if (code == 0)
            image = m_engine->toneMap(m_settings);
        if (m_engine->isCancelled()) {
            image = QImage();
            code = IQHDREngine::Cancelled;
        }
    } catch (const std::exception &e) {
        qDebug() << e.what();
        image = QImage();
        code = 0;
    }
    m_engine->clear();
    emit threadFinished(image, code);
}
