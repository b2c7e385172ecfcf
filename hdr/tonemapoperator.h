#ifndef TONEMAPOPERATOR_H
#define TONEMAPOPERATOR_H

#include <QByteArray>
#include <QString>
#include <QVector>
#include <opencv2/core.hpp>

// One value of a tone-mapping operator, as the program's controls and the tool's options offer it.
struct ToneMapParameter
{
    QString key;   // stable ASCII: settings and command-line options name the value by it
    QString label; // English, for people
    float minimum;
    float maximum;
    float defaultValue;
    float step; // of a slider or a spin box

    // False outside minimum ... maximum, and for not-a-number.
    bool accepts(float value) const { return value >= minimum && value <= maximum; }
    // The key of the control's name in the program's catalogues: "IDS_TM_" and the key in capitals,
    // '-' as '_' ("light-adapt": "IDS_TM_LIGHT_ADAPT"). Operators that share a key share its text.
    QByteArray textKey() const;
};

// A tone-mapping operator: a 32-bit float B, G, R radiance map (CV_32FC3) into a B, G, R picture
// of 8 (CV_8UC3) or 16 (CV_16UC3) bits per channel, under one value per parameter. Each operator
// is one object that every caller and thread shares, so process() keeps no state. The operators
// the program offers are listed in tonemapping.h.
class ToneMapOperator
{
public:
    virtual ~ToneMapOperator() = default;
    ToneMapOperator(const ToneMapOperator &) = delete;
    ToneMapOperator &operator=(const ToneMapOperator &) = delete;

    // Stable ASCII ("reinhard"): what settings and options store.
    const QString &id() const { return m_id; }
    const QString &name() const { return m_name; }
    // The key of the operator's name in the program's catalogues: "IDS_TM_OPERATOR_" and the id in
    // capitals.
    QByteArray textKey() const;
    const QVector<ToneMapParameter> &parameters() const { return m_parameters; }
    // The position of key in parameters(); -1 when the operator has no such value.
    int parameterIndex(const QString &key) const;
    QVector<float> defaultValues() const;
    // Why values cannot be used (not one per parameter, or one outside its parameter's range);
    // empty when they can. Values are refused, never clamped: a picture made with other values
    // than asked for would pass unnoticed.
    QString check(const QVector<float> &values) const;

    // The picture at depth CV_8U or CV_16U, the values in the order of parameters(). Empty when
    // the map is empty or not CV_32FC3, for another depth and for values check() refuses. The map
    // is left unchanged.
    cv::Mat process(const cv::Mat &hdr, const QVector<float> &values, int depth) const;

protected:
    ToneMapOperator(QString id, QString name, QVector<ToneMapParameter> parameters);

private:
    // Called by process() with every precondition met.
    virtual cv::Mat map(const cv::Mat &hdr, const QVector<float> &values, int depth) const = 0;

    const QString m_id;
    const QString m_name;
    const QVector<ToneMapParameter> m_parameters;
};

#endif // TONEMAPOPERATOR_H
