/*
 * Checks tvx::forEachRowBand, which splits a range of rows into consecutive bands of one height
 * and hands each band to a callback, possibly on several threads. In each run the callback counts
 * visits per row and logs each band with the thread that ran it, and the checks then compare that
 * log with tvx::rowBandCount and the thread count asked for. processLimitHoldsEverySplit sets a
 * process-wide limit with tvx::setThreadCount and restores the default with a count of zero before
 * it checks how many distinct threads took part.
 */
#include "rowbands.h"

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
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
    void processLimitHoldsEverySplit_data();
    void processLimitHoldsEverySplit();
};

void TestRowBands::coversEveryRowOnce_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("bandRows");
    QTest::addColumn<int>("threads");
    // For 1000 rows by 7, the checks below leave only one valid split: bands start at 0, 7, … 994,
    // so there are 143 of them, and the last covers rows 994 to 999, which is six rows.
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

    // Rows are counted outside the lock, so each count is atomic; vector(n) value-initializes
    // every count to zero, and any final count other than one means a row was skipped or run
    // twice.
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
            // The lock guards only the two logs below, since several threads may append to them at
            // once.
            std::lock_guard<std::mutex> lock(guard);
            bands.push_back({band, first, end});
            workers.push_back(std::this_thread::get_id());
        },
        threads);

    for (int y = 0; y < rows; ++y)
        QCOMPARE(visits[size_t(y)].load(), 1);
    QCOMPARE(int(bands.size()), tvx::rowBandCount(rows, bandRows));
    for (const Band &b : bands) {
        // Bands start at multiples of the band height, and every row is seen once with heights
        // from one to bandRows, so together these fix the whole split.
        QCOMPARE(b.first, b.band * bandRows);
        QVERIFY(b.end > b.first);
        QVERIFY(b.end - b.first <= bandRows);
    }
    // Sorting brings equal thread ids together, so std::unique can count the threads that ran
    // callbacks.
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

void TestRowBands::processLimitHoldsEverySplit_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("threads"); // as the caller asks; 0: the default
    QTest::addColumn<int>("most");    // distinct threads allowed to run bands

    QTest::newRow("limit 1, default") << 1 << 0 << 1;
    QTest::newRow("limit 1, 8 asked") << 1 << 8 << 1;
    QTest::newRow("limit 3, default") << 3 << 0 << 3;
    QTest::newRow("limit 3, 8 asked") << 3 << 8 << 3;
    // The smaller of the limit and the count asked bounds the threads, which is two here.
    QTest::newRow("limit 3, 2 asked") << 3 << 2 << 2;
}

void TestRowBands::processLimitHoldsEverySplit()
{
    QFETCH(int, limit);
    QFETCH(int, threads);
    QFETCH(int, most);

    tvx::setThreadCount(limit);
    QCOMPARE(tvx::defaultThreadCount(), limit);
    std::mutex guard;
    std::vector<std::thread::id> workers;
    // Bands that take a while, so that every helper started would get some of them.
    tvx::forEachRowBand(
        64, 1,
        [&](int, int, int) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            std::lock_guard<std::mutex> lock(guard);
            workers.push_back(std::this_thread::get_id());
        },
        threads);
    // The limit is restored before workers is checked, because a failed check returns from the
    // test and would otherwise leave the limit set for the rows that follow.
    tvx::setThreadCount(0);
    QCOMPARE(tvx::defaultThreadCount(), tvx::coreCount());

    QCOMPARE(int(workers.size()), 64);
    const bool onlyCaller = std::all_of(workers.begin(), workers.end(),
                                        [](std::thread::id id) { return id == std::this_thread::get_id(); });
    // With a limit of one, every band must run on the calling thread itself, not on a single
    // helper.
    if (most == 1)
        QVERIFY(onlyCaller);
    std::sort(workers.begin(), workers.end());
    QVERIFY(std::unique(workers.begin(), workers.end()) - workers.begin() <= most);
}

QTEST_GUILESS_MAIN(TestRowBands)
#include "tst_rowbands.moc"
