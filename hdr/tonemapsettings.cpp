#include "tonemapsettings.h"

#include "tonemapping.h"

#include <cmath>

// Made at start-up; the table it reads is built on first use, whenever that is.
const ToneMapSettings DefaultToneMapping;

ToneMapSettings::ToneMapSettings() : ToneMapSettings(defaultToneMapOperator().id()) {}

ToneMapSettings::ToneMapSettings(const QString &operatorId) : m_operatorId(operatorId)
{
    if (const ToneMapOperator *op = findToneMapOperator(operatorId))
        m_values = op->defaultValues();
}

ToneMapSettings::ToneMapSettings(const QString &operatorId, const QVector<float> &values)
    : m_operatorId(operatorId), m_values(values)
{
}

const ToneMapOperator *ToneMapSettings::toneMapOperator() const
{
    return findToneMapOperator(m_operatorId);
}

float ToneMapSettings::value(const QString &key) const
{
    const ToneMapOperator *op = toneMapOperator();
    const int index = op ? op->parameterIndex(key) : -1;
    return index >= 0 && index < m_values.size() ? m_values[index] : NAN;
}

bool ToneMapSettings::setValue(const QString &key, float value)
{
    const ToneMapOperator *op = toneMapOperator();
    const int index = op ? op->parameterIndex(key) : -1;
    if (index < 0 || index >= m_values.size() || !op->parameters()[index].accepts(value))
        return false;
    m_values[index] = value;
    return true;
}

QString ToneMapSettings::errorString() const
{
    const ToneMapOperator *op = toneMapOperator();
    if (!op)
        return QStringLiteral("no tone-mapping operator is called \"%1\"").arg(m_operatorId);
    return op->check(m_values);
}
