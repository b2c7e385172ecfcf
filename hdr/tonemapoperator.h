#ifndef TONEMAPOPERATOR_H
#define TONEMAPOPERATOR_H

#include <QByteArray>
#include <QString>
#include <QVector>
#include <opencv2/core.hpp>

#include <vector>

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

// What a tone mapping starts from: the merge's radiance map and, for an operator that blends the
// photos themselves (ToneMapOperator::usesFrames), the bracket's 8-bit B, G, R frames (CV_8UC3) as
// aligned for the merge, of the map's size.
struct ToneMapSource
{
    cv::Mat hdr;
    std::vector<cv::Mat> frames;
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
    // The same from a source: the map, or for an operator that uses frames, the frames (empty when
    // there are none, or they are not CV_8UC3 of one size).
    cv::Mat process(const ToneMapSource &source, const QVector<float> &values, int depth) const;
    // True for an operator that makes the picture from the photos rather than from the map
    // (exposure fusion): it needs the source's frames, and a map alone gives it nothing.
    virtual bool usesFrames() const { return false; }

protected:
    ToneMapOperator(QString id, QString name, QVector<ToneMapParameter> parameters);

private:
    // Called by process() with every precondition met: map() for an operator of the map,
    // mapFrames() for one that uses frames.
    virtual cv::Mat map(const cv::Mat &hdr, const QVector<float> &values, int depth) const = 0;
    virtual cv::Mat mapFrames(const std::vector<cv::Mat> &frames, const QVector<float> &values,
                              int depth) const;

    const QString m_id;
    const QString m_name;
    const QVector<ToneMapParameter> m_parameters;
};

#endif // TONEMAPOPERATOR_H
