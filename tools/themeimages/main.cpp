// Draws the images of the dark theme (check box and radio indicators, branch marks, calendar
// and scroll arrows) at 1x and 2x, and the application icon at its installed sizes.
//
// Every picture is drawn at its final pixel size instead of scaling a bitmap. Shapes are given on
// a grid of logical pixels; a stroke of width w is placed so that its edges fall on device pixel
// boundaries at every scale, which keeps 1-pixel borders sharp at 1x and 2-pixel ones at 2x.

#include <QColor>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QTextStream>

#include <functional>
#include <vector>

namespace {

const QColor accent(0x00, 0xBB, 0x9E);
const QColor text(0xDC, 0xDC, 0xDC);
const QColor panelTop(0x48, 0x48, 0x48);
const QColor panelBottom(0x38, 0x38, 0x38);
const QColor indicatorBorder(0x80, 0x80, 0x80);
const QColor disabledBorder(0x4C, 0x4C, 0x4C);
const QColor disabledFill(0x2C, 0x2C, 0x2C);
const QColor disabledMark(0x6C, 0x6C, 0x6C);
const QColor branchMark(0xA8, 0xA8, 0xA8);

// Maps logical theme pixels to device pixels of one output scale.
class Grid
{
public:
    explicit Grid(int scale) : m_scale(scale) {}

    qreal px(qreal logical) const { return logical * m_scale; }
    QPointF pt(qreal x, qreal y) const { return QPointF(px(x), px(y)); }

    // The path of a stroke of width `stroke` lying just inside the logical rectangle: its outer edge
    // is the rectangle's edge, so both edges of the stroke are on pixel boundaries.
    QRectF strokeRect(qreal x, qreal y, qreal w, qreal h, qreal stroke) const
    {
        const qreal half = px(stroke) / 2;
        return QRectF(px(x) + half, px(y) + half, px(w) - 2 * half, px(h) - 2 * half);
    }

    QRectF rect(qreal x, qreal y, qreal w, qreal h) const { return QRectF(px(x), px(y), px(w), px(h)); }

    QPolygonF polygon(std::initializer_list<QPointF> logical) const
    {
        QPolygonF result;
        for (const QPointF &p : logical)
            result << pt(p.x(), p.y());
        return result;
    }

private:
    int m_scale;
};

using Painter = std::function<void(QPainter &, const Grid &)>;

struct ThemeImage
{
    const char *name;
    int width;
    int height;
    Painter paint;
};

QImage render(int width, int height, int scale, const Painter &paint)
{
    QImage image(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    paint(painter, Grid(scale));
    painter.end();
    return image;
}

QBrush panelBrush(const QRectF &r)
{
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, panelTop);
    gradient.setColorAt(1, panelBottom);
    return gradient;
}

enum class State
{
    Enabled,
    Disabled
};
enum class Mark
{
    None,
    Check,
    Partial
};

// 16 x 16 box with a 1-pixel border, radius 3.
void checkBox(QPainter &p, const Grid &g, Mark mark, State state)
{
    const bool enabled = state == State::Enabled;
    const QRectF box = g.strokeRect(0, 0, 16, 16, 1);
    const QColor border = !enabled ? disabledBorder : mark == Mark::None ? indicatorBorder : accent;
    p.setPen(QPen(border, g.px(1)));
    p.setBrush(enabled ? panelBrush(box) : QBrush(disabledFill));
    p.drawRoundedRect(box, g.px(3) - g.px(0.5), g.px(3) - g.px(0.5));

    const QColor markColour = enabled ? accent : disabledMark;
    if (mark == Mark::Check) {
        p.setPen(QPen(markColour, g.px(2), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(g.polygon({{4, 8}, {7, 11}, {12, 5}}));
    } else if (mark == Mark::Partial) {
        p.setPen(Qt::NoPen);
        p.setBrush(markColour);
        p.drawRect(g.rect(4, 7, 8, 2));
    }
}

// 16 x 16 circle with a 1-pixel ring; the checked dot is 6 pixels wide, centred.
void radioButton(QPainter &p, const Grid &g, bool checked, State state)
{
    const bool enabled = state == State::Enabled;
    const QRectF ring = g.strokeRect(0, 0, 16, 16, 1);
    const QColor border = !enabled ? disabledBorder : checked ? accent : indicatorBorder;
    p.setPen(QPen(border, g.px(1)));
    p.setBrush(enabled ? panelBrush(ring) : QBrush(disabledFill));
    p.drawEllipse(ring);
    if (checked) {
        p.setPen(Qt::NoPen);
        p.setBrush(enabled ? accent : disabledMark);
        p.drawEllipse(g.rect(5, 5, 6, 6));
    }
}

void fill(QPainter &p, const QPolygonF &shape, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(shape);
}

// Calendar month arrows: 16 x 16 chevrons with a 2-pixel stroke.
void chevron(QPainter &p, const Grid &g, bool left)
{
    p.setPen(QPen(text, g.px(2), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (left)
        p.drawPolyline(g.polygon({{10, 3}, {5, 8}, {10, 13}}));
    else
        p.drawPolyline(g.polygon({{6, 3}, {11, 8}, {6, 13}}));
}

std::vector<ThemeImage> themeImages()
{
    std::vector<ThemeImage> images;
    auto box = [&](const char *name, Mark mark, State state) {
        images.push_back({name, 16, 16, [=](QPainter &p, const Grid &g) { checkBox(p, g, mark, state); }});
    };
    box("checkbox_unchecked", Mark::None, State::Enabled);
    box("checkbox_checked", Mark::Check, State::Enabled);
    box("checkbox_parcial", Mark::Partial, State::Enabled);
    box("checkbox_unchecked_disable", Mark::None, State::Disabled);
    box("checkbox_checked_disable", Mark::Check, State::Disabled);
    box("checkbox_parcial_disable", Mark::Partial, State::Disabled);

    auto radio = [&](const char *name, bool checked, State state) {
        images.push_back(
            {name, 16, 16, [=](QPainter &p, const Grid &g) { radioButton(p, g, checked, state); }});
    };
    radio("radiobutton_unchecked", false, State::Enabled);
    radio("radiobutton_checked", true, State::Enabled);
    radio("radiobutton_unchecked_disable", false, State::Disabled);
    radio("radiobutton_checked_disable", true, State::Disabled);

    // Tree branch marks and arrows: filled triangles with 45-degree sides, corners on the grid.
    images.push_back({"branch_close", 10, 10, [](QPainter &p, const Grid &g) {
                          fill(p, g.polygon({{3, 1}, {7, 5}, {3, 9}}), branchMark);
                      }});
    images.push_back({"branch_open", 10, 10, [](QPainter &p, const Grid &g) {
                          fill(p, g.polygon({{1, 3}, {9, 3}, {5, 7}}), branchMark);
                      }});
    images.push_back({"calendar_prevmonth", 16, 16, [](QPainter &p, const Grid &g) { chevron(p, g, true); }});
    images.push_back(
        {"calendar_nextmonth", 16, 16, [](QPainter &p, const Grid &g) { chevron(p, g, false); }});
    images.push_back({"add_top", 10, 10, [](QPainter &p, const Grid &g) {
                          fill(p, g.polygon({{1, 7}, {5, 3}, {9, 7}}), text);
                      }});
    images.push_back({"add_bottom", 10, 10, [](QPainter &p, const Grid &g) {
                          fill(p, g.polygon({{1, 3}, {9, 3}, {5, 7}}), text);
                      }});
    images.push_back({"add_left", 10, 10, [](QPainter &p, const Grid &g) {
                          fill(p, g.polygon({{7, 1}, {7, 9}, {3, 5}}), text);
                      }});
    images.push_back({"add_right", 10, 10, [](QPainter &p, const Grid &g) {
                          fill(p, g.polygon({{3, 1}, {7, 5}, {3, 9}}), text);
                      }});
    return images;
}

// The application icon on a 256-unit canvas; resources/icons/tellvox-hdr.svg holds the same
// geometry. Three bracketed frames, dark to light, the front one the finished picture.
void paintIcon(QPainter &p, int size)
{
    p.scale(size / 256.0, size / 256.0);

    QLinearGradient background(0, 16, 0, 240);
    background.setColorAt(0, QColor(0x3A, 0x3A, 0x3A));
    background.setColorAt(1, QColor(0x1C, 0x1C, 0x1C));
    // A faint rim keeps the square apart from dark panels.
    p.setPen(QPen(QColor(0x4A, 0x4A, 0x4A), 2));
    p.setBrush(background);
    p.drawRoundedRect(QRectF(17, 17, 222, 222), 43, 43);

    const QPen gap(QColor(0x1C, 0x1C, 0x1C), 8);
    struct Frame
    {
        qreal x, y;
        QColor colour;
    };
    const Frame frames[] = {
        {40, 56, QColor(0x4E, 0x4E, 0x4E)},
        {64, 80, QColor(0x9A, 0x9A, 0x9A)},
        {88, 104, accent},
    };
    for (const Frame &f : frames) {
        p.setPen(gap);
        p.setBrush(f.colour);
        p.drawRoundedRect(QRectF(f.x, f.y, 128, 96), 12, 12);
    }

    // The picture in the front frame: a sun over a ridge that meets the frame's inner edge.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF4, 0xF4, 0xF4));
    p.drawEllipse(QPointF(182, 132), 13, 13);
    p.setBrush(QColor(0x0B, 0x4A, 0x40));
    p.drawPolygon(QPolygonF({{100, 196}, {134, 146}, {156, 172}, {174, 154}, {204, 196}}));
}

bool save(const QImage &image, const QString &path, QTextStream &err)
{
    if (image.save(path, "PNG"))
        return true;
    err << "cannot write " << path << '\n';
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Draws the dark theme's images (NAME.png and NAME@2x.png) into "
                                     "OUTPUT, and with --icons the application icon.");
    parser.addHelpOption();
    QCommandLineOption iconOption("icons", "Also write tellvox-hdr-{48,128,256}.png into DIR.", "DIR");
    parser.addOption(iconOption);
    parser.addPositionalArgument("output", "Folder for the theme images.");
    parser.process(app);

    QTextStream err(stderr);
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1) {
        err << parser.helpText();
        return 2;
    }

    QDir out(args.first());
    if (!out.mkpath(".")) {
        err << "cannot create " << args.first() << '\n';
        return 1;
    }

    bool ok = true;
    for (const ThemeImage &image : themeImages()) {
        for (int scale : {1, 2}) {
            const QString suffix = scale == 1 ? QString() : QString("@%1x").arg(scale);
            const QString file = out.filePath(QString("%1%2.png").arg(image.name, suffix));
            ok = save(render(image.width, image.height, scale, image.paint), file, err) && ok;
        }
    }

    if (parser.isSet(iconOption)) {
        QDir iconDir(parser.value(iconOption));
        if (!iconDir.mkpath(".")) {
            err << "cannot create " << parser.value(iconOption) << '\n';
            return 1;
        }
        for (int size : {48, 128, 256}) {
            const QImage icon =
                render(size, size, 1, [size](QPainter &p, const Grid &) { paintIcon(p, size); });
            ok = save(icon, iconDir.filePath(QString("tellvox-hdr-%1.png").arg(size)), err) && ok;
        }
    }
    return ok ? 0 : 1;
}
