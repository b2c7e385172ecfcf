// Writes adjust/conceptarttable.cpp, the colour cube of the "Concept Art" look.
//
// The cube has 17 x 17 x 17 nodes per output channel; node n of an axis stands for the input level
// 16 * n. The look is fixed by a few given nodes: the eight corners, the mid-points of the three
// edges that leave black, the centres of the three faces at full red, green and blue, and the whole
// grey axis. Every other node is a sample of one smooth function per output channel through all of
// them:
//
//   F(p) = c0 + c1 r + c2 g + c3 b + sum_k w_k |p - p_k|^3
//
// the triharmonic spline of the anchors p_k (node units, 0..16 per axis): the interpolant of least
// third-order roughness, smooth (C2) everywhere, with the linear part carrying the overall tilt of
// the cube. The weights come from the usual (anchors + 4) square system, solved by Gaussian
// elimination. The anchors are the given nodes (the grey axis once, its two ends being corners)
// and one more at the pixel example (red 50, green 100, blue 200) -> (12, 126, 200), which the
// given nodes alone do not reach; its anchor value starts at the middle of the target's truncation
// interval and is corrected until the finished table reproduces the example exactly.
//
// So the spline inherits the look's character from its anchors: black stays black, near-neutral
// shadows and mid-tones follow the darker, greener grey axis, and saturated colours lean towards
// the strong, slightly shifted primaries and secondaries of the corners and faces.
//
// Values are rounded to the nearest integer and clamped to 0..255 (the spline overshoots a little
// near the saturated faces); the given nodes are then written exactly. The program checks every
// given node and the pixel examples (white -> 254, 254, 254; grey 128 -> 126, 150, 100;
// (50, 100, 200) -> (12, 126, 200); pure red -> (245, 69, 20), all as red, green, blue) with the
// look's own integer interpolation, and fails if any is missed. Only + - * / and sqrt are used,
// so the output is the same on every IEEE machine.
//
// Usage: tvx-conceptart [OUTPUT]   (standard output without OUTPUT)
//        tvx-conceptart --check FILE   (exit 1 when FILE differs from what would be written)

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kNodes = 17;
constexpr int kPlane = kNodes * kNodes * kNodes;

using Rgb = std::array<double, 3>; // red, green, blue

struct Point
{
    double r, g, b;
};

struct GivenNode
{
    int ri, gi, bi;
    Rgb out;
};

// Corners, edge mid-points from black and face centres at full intensity.
const GivenNode kGivenSamples[] = {
    {0, 0, 0, {0, 0, 0}},        {16, 16, 16, {255, 255, 255}}, {16, 0, 0, {246, 70, 21}},
    {0, 16, 16, {16, 242, 230}}, {0, 16, 0, {69, 217, 1}},      {16, 0, 16, {241, 129, 239}},
    {0, 0, 16, {0, 37, 223}},    {16, 16, 0, {255, 227, 9}},    {8, 0, 0, {121, 11, 12}},
    {16, 8, 8, {255, 177, 32}},  {0, 8, 0, {22, 115, 1}},       {8, 16, 8, {163, 239, 149}},
    {0, 0, 8, {0, 9, 60}},       {8, 8, 16, {71, 181, 234}},
};

const Rgb kGreyAxis[kNodes] = {
    {0, 0, 0},       {12, 8, 5},      {22, 17, 11},    {34, 26, 15},    {40, 42, 20},    {59, 66, 32},
    {82, 98, 51},    {97, 127, 65},   {126, 150, 100}, {154, 178, 144}, {183, 200, 181}, {205, 221, 211},
    {217, 236, 230}, {232, 247, 242}, {236, 252, 249}, {246, 255, 252}, {255, 255, 255},
};

// Whole-pixel examples as input (red, green, blue) -> output (red, green, blue).
struct PixelExample
{
    int r, g, b;
    std::array<int, 3> out;
};
const PixelExample kPixelExamples[] = {
    {255, 255, 255, {254, 254, 254}},
    {128, 128, 128, {126, 150, 100}},
    {50, 100, 200, {12, 126, 200}},
    {255, 0, 0, {245, 69, 20}},
};
const PixelExample &kTunedExample = kPixelExamples[2];

struct Anchor
{
    Point p;
    Rgb value;
};

double cubedDistance(const Point &a, const Point &b)
{
    const double dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    const double d = std::sqrt(dr * dr + dg * dg + db * db);
    return d * d * d;
}

// Solves a x = y in place by Gaussian elimination with partial pivoting.
std::vector<double> solve(std::vector<std::vector<double>> a, std::vector<double> y)
{
    const size_t n = y.size();
    for (size_t i = 0; i < n; ++i) {
        size_t pivot = i;
        for (size_t j = i + 1; j < n; ++j)
            if (std::fabs(a[j][i]) > std::fabs(a[pivot][i]))
                pivot = j;
        std::swap(a[i], a[pivot]);
        std::swap(y[i], y[pivot]);
        for (size_t j = i + 1; j < n; ++j) {
            const double factor = a[j][i] / a[i][i];
            for (size_t k = i; k < n; ++k)
                a[j][k] -= factor * a[i][k];
            y[j] -= factor * y[i];
        }
    }
    std::vector<double> x(n);
    for (size_t i = n; i-- > 0;) {
        double sum = y[i];
        for (size_t k = i + 1; k < n; ++k)
            sum -= a[i][k] * x[k];
        x[i] = sum / a[i][i];
    }
    return x;
}

class LookModel
{
public:
    explicit LookModel(const std::vector<Anchor> &anchors) : m_anchors(anchors)
    {
        const size_t n = anchors.size();
        std::vector<std::vector<double>> system(n + 4, std::vector<double>(n + 4, 0.0));
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = 0; j < n; ++j)
                system[i][j] = cubedDistance(anchors[i].p, anchors[j].p);
            const double linear[4] = {1, anchors[i].p.r, anchors[i].p.g, anchors[i].p.b};
            for (size_t k = 0; k < 4; ++k)
                system[i][n + k] = system[n + k][i] = linear[k];
        }
        for (int ch = 0; ch < 3; ++ch) {
            std::vector<double> y(n + 4, 0.0);
            for (size_t i = 0; i < n; ++i)
                y[i] = anchors[i].value[ch];
            m_weights[ch] = solve(system, y);
        }
    }

    Rgb operator()(const Point &p) const
    {
        const size_t n = m_anchors.size();
        Rgb value;
        for (int ch = 0; ch < 3; ++ch) {
            const std::vector<double> &w = m_weights[ch];
            double sum = w[n] + w[n + 1] * p.r + w[n + 2] * p.g + w[n + 3] * p.b;
            for (size_t k = 0; k < n; ++k)
                sum += w[k] * cubedDistance(p, m_anchors[k].p);
            value[ch] = sum;
        }
        return value;
    }

private:
    std::vector<Anchor> m_anchors;
    std::array<std::vector<double>, 3> m_weights;
};

std::vector<Anchor> givenAnchors()
{
    std::vector<Anchor> anchors;
    for (const GivenNode &node : kGivenSamples)
        anchors.push_back({{double(node.ri), double(node.gi), double(node.bi)}, node.out});
    for (int n = 1; n < kNodes - 1; ++n)
        anchors.push_back({{double(n), double(n), double(n)}, kGreyAxis[n]});
    return anchors;
}

using Table = std::vector<int>; // 3 planes blue, green, red; node ri * 289 + gi * 17 + bi

int planeOf(int rgbChannel)
{
    return 2 - rgbChannel;
}
int nodeIndex(int ri, int gi, int bi)
{
    return ri * kNodes * kNodes + gi * kNodes + bi;
}

Table buildTable(const LookModel &model)
{
    Table table(3 * kPlane);
    for (int ri = 0; ri < kNodes; ++ri)
        for (int gi = 0; gi < kNodes; ++gi)
            for (int bi = 0; bi < kNodes; ++bi) {
                const Rgb value = model({double(ri), double(gi), double(bi)});
                for (int ch = 0; ch < 3; ++ch) {
                    long rounded = std::lround(value[ch]);
                    rounded = rounded < 0 ? 0 : rounded > 255 ? 255 : rounded;
                    table[planeOf(ch) * kPlane + nodeIndex(ri, gi, bi)] = static_cast<int>(rounded);
                }
            }
    for (const GivenNode &node : kGivenSamples)
        for (int ch = 0; ch < 3; ++ch)
            table[planeOf(ch) * kPlane + nodeIndex(node.ri, node.gi, node.bi)] =
                static_cast<int>(node.out[ch]);
    for (int n = 0; n < kNodes; ++n)
        for (int ch = 0; ch < 3; ++ch)
            table[planeOf(ch) * kPlane + nodeIndex(n, n, n)] = static_cast<int>(kGreyAxis[n][ch]);
    return table;
}

// The look's own interpolation: weighted node sum in 1/4096, returned unshifted.
int interpolationSum(const Table &table, int rgbChannel, int r, int g, int b)
{
    const int ri = r >> 4, gi = g >> 4, bi = b >> 4, fr = r & 15, fg = g & 15, fb = b & 15;
    int sum = 0;
    for (int a = 0; a < 2; ++a)
        for (int bb = 0; bb < 2; ++bb)
            for (int c = 0; c < 2; ++c)
                sum += (a ? fr : 16 - fr) * (bb ? fg : 16 - fg) * (c ? fb : 16 - fb) *
                       table[planeOf(rgbChannel) * kPlane + nodeIndex(ri + a, gi + bb, bi + c)];
    return sum;
}

// Moves the example's anchor value, channel by channel, by the table's remaining error until the
// table's own interpolation lands in the target's truncation interval. Returns the table.
bool buildTunedTable(Table &table)
{
    const PixelExample &example = kTunedExample;
    std::vector<Anchor> anchors = givenAnchors();
    Anchor tuned = {{example.r / 16.0, example.g / 16.0, example.b / 16.0}, {}};
    for (int ch = 0; ch < 3; ++ch)
        tuned.value[ch] = example.out[ch] + 0.5;
    anchors.push_back(tuned);

    for (int round = 0; round < 50; ++round) {
        table = buildTable(LookModel(anchors));
        bool met = true;
        for (int ch = 0; ch < 3; ++ch) {
            const double value = interpolationSum(table, ch, example.r, example.g, example.b) / 4096.0;
            if (static_cast<int>(value) != example.out[ch]) {
                met = false;
                anchors.back().value[ch] += example.out[ch] + 0.5 - value;
            }
        }
        if (met)
            return true;
    }
    return false;
}

bool verify(const Table &table)
{
    bool ok = true;
    auto at = [&](int ch, int ri, int gi, int bi) {
        return table[planeOf(ch) * kPlane + nodeIndex(ri, gi, bi)];
    };
    for (const GivenNode &node : kGivenSamples)
        for (int ch = 0; ch < 3; ++ch)
            if (at(ch, node.ri, node.gi, node.bi) != node.out[ch]) {
                std::fprintf(stderr, "node (%d, %d, %d) channel %d missed\n", node.ri, node.gi, node.bi, ch);
                ok = false;
            }
    for (int n = 0; n < kNodes; ++n)
        for (int ch = 0; ch < 3; ++ch)
            if (at(ch, n, n, n) != kGreyAxis[n][ch]) {
                std::fprintf(stderr, "grey node %d channel %d missed\n", n, ch);
                ok = false;
            }
    for (const PixelExample &example : kPixelExamples)
        for (int ch = 0; ch < 3; ++ch) {
            const int value = interpolationSum(table, ch, example.r, example.g, example.b) >> 12;
            if (value != example.out[ch]) {
                std::fprintf(stderr, "pixel (%d, %d, %d) channel %d gives %d, not %d\n", example.r, example.g,
                             example.b, ch, value, example.out[ch]);
                ok = false;
            }
        }
    return ok;
}

std::string render(const Table &table)
{
    static const char *const planeNames[] = {"blue", "green", "red"};
    std::ostringstream out;
    out << "// Generated by tools/conceptart (target tvx-conceptart, or update-conceptart-table); do not\n"
           "// edit. The program's comments say how the nodes are derived.\n\n"
           "#include \"conceptarttable.h\"\n\n"
           "namespace tvx {\n\n"
           "// clang-format off\n"
           "const uint8_t kConceptArtTable[3 * kConceptArtPlane] = {\n";
    for (int plane = 0; plane < 3; ++plane) {
        out << "    // output " << planeNames[plane] << "\n";
        for (int ri = 0; ri < kNodes; ++ri) {
            for (int gi = 0; gi < kNodes; ++gi) {
                out << "   ";
                for (int bi = 0; bi < kNodes; ++bi)
                    out << ' ' << table[plane * kPlane + nodeIndex(ri, gi, bi)] << ',';
                out << " // r " << ri << " g " << gi << "\n";
            }
        }
    }
    out << "};\n// clang-format on\n\n} // namespace tvx\n";
    return out.str();
}

} // namespace

int main(int argc, char **argv)
{
    Table table;
    if (!buildTunedTable(table)) {
        std::fprintf(stderr, "tvx-conceptart: could not reach the pixel example\n");
        return 1;
    }
    if (!verify(table))
        return 1;
    const std::string text = render(table);

    if (argc == 3 && std::strcmp(argv[1], "--check") == 0) {
        std::ifstream in(argv[2], std::ios::binary);
        std::ostringstream existing;
        existing << in.rdbuf();
        if (!in || existing.str() != text) {
            std::fprintf(stderr, "%s is not the generator's current output\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc == 2) {
        std::ofstream out(argv[1], std::ios::binary);
        out << text;
        return out ? 0 : 1;
    }
    if (argc != 1) {
        std::fprintf(stderr, "usage: tvx-conceptart [OUTPUT] | --check FILE\n");
        return 2;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
