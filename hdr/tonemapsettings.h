#ifndef TONEMAPSETTINGS_H
#define TONEMAPSETTINGS_H

#include <QString>
#include <QVector>

class ToneMapOperator;

// Which operator tone-maps a radiance map and with what values, one per parameter in the order
// of the operator's table: the value the program, the tool and the worker pass around.
class ToneMapSettings
{
public:
    // The default operator with its defaults.
    ToneMapSettings();
    // The operator's defaults; no values for an id that no operator has (not valid).
    explicit ToneMapSettings(const QString &operatorId);
    // The values as given; isValid() says whether the operator takes them.
    ToneMapSettings(const QString &operatorId, const QVector<float> &values);

    const QString &operatorId() const { return m_operatorId; }
    // Null for an id that no operator has.
    const ToneMapOperator *toneMapOperator() const;
    const QVector<float> &values() const { return m_values; }
    // Not-a-number for a key the operator does not have.
    float value(const QString &key) const;
    // False, and nothing changed, for a key the operator does not have and for a value outside
    // its parameter's range: the caller reports it rather than getting another picture.
    bool setValue(const QString &key, float value);

    // A known operator and one value in range per parameter.
    bool isValid() const { return errorString().isEmpty(); }
    // Why the settings are not valid; empty when they are.
    QString errorString() const;

    bool operator==(const ToneMapSettings &other) const
    {
        return m_operatorId == other.m_operatorId && m_values == other.m_values;
    }
    bool operator!=(const ToneMapSettings &other) const { return !(*this == other); }

private:
    QString m_operatorId;
    QVector<float> m_values;
};

// What the program tone-maps every merge with; the command-line tool and the tests use the same,
// so that the tool's picture is the program's.
extern const ToneMapSettings DefaultToneMapping;

#endif // TONEMAPSETTINGS_H
