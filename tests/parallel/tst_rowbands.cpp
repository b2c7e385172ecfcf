#include "rowbands.h"

#include <QtTest>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class TestRowBands : public QObject
{
    Q_OBJECT

private slots:
    void coversEveryRowOnce_data();
    void coversEveryRowOnce();
    void emptyAndDegenerateInputs();
};

void TestRowBands::coversEveryRowOnce_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("bandRows");
    QTest::addColumn<int>("threads");
    QTest::newRow("1000 rows by 7, one thread") << 1000 << 7 << 1;
    QTest::newRow("1000 rows by 7, two threads") << 1000 << 7 << 2;
    QTest::newRow("1000 rows by 7, more threads than cores") << 1000 << 7 << 8;
    QTest::newRow("fewer bands than threads") << 10 << 8 << 8;
    QTest::newRow("one row") << 1 << 64 << 4;
    QTest::newRow("band of one row") << 33 << 1 << 3;
}

// Each band is recorded from whichever thread runs it; the checks run on the test's thread.
void TestRowBands::coversEveryRowOnce()
{
    QFETCH(int, rows);
    QFETCH(int, bandRows);
    QFETCH(int, threads);

    std::vector<std::atomic<int>> visits(static_cast<size_t>(rows));
    struct Band
    {
        int band, first, end;
    };
    std::mutex guard;
    std::vector<Band> bands;
    std::vector<std::thread::id> workers;
    tvx::forEachRowBand(
        rows, bandRows,
        [&](int band, int first, int end) {
            for (int y = first; y < end; ++y)
                ++visits[size_t(y)];
            std::lock_guard<std::mutex> lock(guard);
            bands.push_back({band, first, end});
            workers.push_back(std::this_thread::get_id());
        },
        threads);

    for (int y = 0; y < rows; ++y)
        QCOMPARE(visits[size_t(y)].load(), 1);
    QCOMPARE(int(bands.size()), tvx::rowBandCount(rows, bandRows));
    for (const Band &b : bands) {
        QCOMPARE(b.first, b.band * bandRows);
        QVERIFY(b.end > b.first);
        QVERIFY(b.end - b.first <= bandRows);
    }
    std::sort(workers.begin(), workers.end());
    const auto distinct = std::unique(workers.begin(), workers.end()) - workers.begin();
    QVERIFY(distinct <= threads);
}

void TestRowBands::emptyAndDegenerateInputs()
{
    int calls = 0;
    tvx::forEachRowBand(0, 8, [&](int, int, int) { ++calls; });
    tvx::forEachRowBand(-5, 8, [&](int, int, int) { ++calls; });
    QCOMPARE(calls, 0);
    QCOMPARE(tvx::rowBandCount(0, 8), 0);

    // A band height below one is taken as one row.
    std::vector<int> ends;
    tvx::forEachRowBand(
        3, 0, [&](int, int, int end) { ends.push_back(end); }, 1);
    QCOMPARE(ends, (std::vector<int>{1, 2, 3}));
    QCOMPARE(tvx::rowBandCount(3, 0), 3);
}

QTEST_GUILESS_MAIN(TestRowBands)
#include "tst_rowbands.moc"
