#include "tonemapoperator.h"

#include <utility>

ToneMapOperator::ToneMapOperator(QString id, QString name, QVector<ToneMapParameter> parameters)
    : m_id(std::move(id)), m_name(std::move(name)), m_parameters(std::move(parameters))
{
}

namespace {

QByteArray catalogueKey(const char *prefix, const QString &name)
{
    return QByteArray(prefix) + name.toUpper().replace(QLatin1Char('-'), QLatin1Char('_')).toLatin1();
}

} // namespace

QByteArray ToneMapParameter::textKey() const
{
    return catalogueKey("IDS_TM_", key);
}

QByteArray ToneMapOperator::textKey() const
{
    return catalogueKey("IDS_TM_OPERATOR_", m_id);
}

int ToneMapOperator::parameterIndex(const QString &key) const
{
    for (int i = 0; i < m_parameters.size(); ++i) {
        if (m_parameters[i].key == key)
            return i;
    }
    return -1;
}

QVector<float> ToneMapOperator::defaultValues() const
{
    QVector<float> values;
    values.reserve(m_parameters.size());
    for (const ToneMapParameter &parameter : m_parameters)
        values.append(parameter.defaultValue);
    return values;
}

QString ToneMapOperator::check(const QVector<float> &values) const
{
    if (values.size() != m_parameters.size())
        return QStringLiteral("%1 takes %2 values, not %3")
            .arg(m_id)
            .arg(m_parameters.size())
            .arg(values.size());
    for (int i = 0; i < values.size(); ++i) {
        const ToneMapParameter &parameter = m_parameters[i];
        if (!parameter.accepts(values[i]))
            return QStringLiteral("%1 %2 is outside %3 ... %4")
                .arg(parameter.key)
                .arg(double(values[i]))
                .arg(double(parameter.minimum))
                .arg(double(parameter.maximum));
    }
    return QString();
}

cv::Mat ToneMapOperator::process(const cv::Mat &hdr, const QVector<float> &values, int depth) const
{
    if (usesFrames() || hdr.empty() || hdr.type() != CV_32FC3 || (depth != CV_8U && depth != CV_16U) ||
        !check(values).isEmpty())
        return cv::Mat();
    return map(hdr, values, depth);
}

cv::Mat ToneMapOperator::process(const ToneMapSource &source, const QVector<float> &values, int depth) const
{
    if (!usesFrames())
        return process(source.hdr, values, depth);
    const std::vector<cv::Mat> &frames = source.frames;
    if (frames.empty() || (depth != CV_8U && depth != CV_16U) || !check(values).isEmpty())
        return cv::Mat();
    for (const cv::Mat &frame : frames) {
        if (frame.empty() || frame.type() != CV_8UC3 || frame.size() != frames.front().size())
            return cv::Mat();
    }
    return mapFrames(frames, values, depth);
}

cv::Mat ToneMapOperator::mapFrames(const std::vector<cv::Mat> &, const QVector<float> &, int) const
{
    return cv::Mat();
}
