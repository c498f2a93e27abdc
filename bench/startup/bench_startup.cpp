// Runs each probe as a fresh process, the two in turn, and sets their figures side by side:
// time to the caret in the first box, peak memory by then, memory settled 2 s after the window
// maps, and Quorvel's memory after a long session. Offscreen unless QT_QPA_PLATFORM says otherwise.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// One probe process's figures. ms runs from process start to the "ready" line, and peakKb comes
// from that line. laterKb comes from the second line and stays 0 when no mode was given.
struct Run {
    double ms = 0;
    long peakKb = 0;
    long laterKb = 0;  // the "settled" or "longuse" figure
};

// Passes the mode as the only argument, or none when it is empty. Returns false when the first
// line is not "ready <number>", or when a mode was given and the second line has no number after
// its first word.
bool runProbe(const char* program, const QString& mode, Run& run)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    p.start(QString::fromLocal8Bit(program), mode.isEmpty() ? QStringList() : QStringList{mode});
    QByteArray out;
    // Reads until the first line is complete. If the probe is silent for 30 s the loop ends, and
    // the "ready" parse below fails.
    while (!out.contains('\n') && p.waitForReadyRead(30000))
        out += p.readAllStandardOutput();
    // The clock stops at the first line feed, so ms covers start-up up to "ready", not the
    // process's exit.
    run.ms = double(clock.nsecsElapsed()) / 1e6;
    // The later figure comes at least 2 s after "ready", so the process gets up to two minutes to
    // finish before its remaining output is read.
    p.waitForFinished(120000);
    out += p.readAllStandardOutput();
    if (std::sscanf(out.constData(), "ready %ld", &run.peakKb) != 1)
        return false;
    const qsizetype second = out.indexOf('\n') + 1;
    return mode.isEmpty() || std::sscanf(out.constData() + second, "%*s %ld", &run.laterKb) == 1;
}

struct Spread {
    double median = 0, min = 0, max = 0;
};

// Sorts its own copy. For an even count the median is the upper middle value: for example {1, 2,
// 3, 4} gives v[2] = 3. An empty input gives all zeros.
Spread spread(std::vector<double> v)
{
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

template <class F>
std::vector<double> column(const std::vector<Run>& runs, F field)
{
    std::vector<double> v;
    for (const Run& r : runs)
        v.push_back(double(field(r)));
    return v;
}

void printRow(const char* what, const Spread& s, const char* unit, int decimals = 1)
{
    // Prints the label padded to 34 columns, then median, min and max, each with the given number
    // of decimals.
    std::printf("  %-34s %9.*f %9.*f %9.*f %s\n", what, decimals, s.median, decimals, s.min, decimals, s.max, unit);
}

// The two probes in turn, so that a machine speeding up or slowing down touches both alike.
bool alternate(const QString& mode, int runs, std::vector<Run>& q, std::vector<Run>& m)
{
    for (int i = 0; i < runs; ++i) {
        Run a, b;
        // A failure of either probe in any turn stops the whole series, and main then returns 1.
        if (!runProbe(PROBE_QUORVEL, mode, a) || !runProbe(PROBE_MINIMAL, mode, b))
            return false;
        q.push_back(a);
        m.push_back(b);
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Uses 21 start-ups by default and at least 1. Memory runs are a quarter of that: 21 gives 5,
    // and 3 gives 1.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const int memoryRuns = std::max(1, runs / 4);
    const auto ms = [](const Run& r) { return r.ms; };
    const auto peakMiB = [](const Run& r) { return double(r.peakKb) / 1024; };
    const auto laterMiB = [](const Run& r) { return double(r.laterKb) / 1024; };

    std::vector<Run> q, m, qSettled, mSettled;
    if (!alternate(QString(), runs, q, m) || !alternate(QStringLiteral("settle"), memoryRuns, qSettled, mSettled))
        return 1;
    // Only Quorvel runs in "longuse" mode. The minimal probe has no long session, so it would exit
    // right after "ready" with no second line, and runProbe would fail.
    std::vector<Run> qLong(static_cast<size_t>(memoryRuns));
    for (Run& r : qLong)
        if (!runProbe(PROBE_QUORVEL, QStringLiteral("longuse"), r))
            return 1;
    std::vector<double> ratios;
    // Each ratio pairs the two probes of the same turn, for example 300 ms / 150 ms = 2.00.
    for (size_t i = 0; i < q.size(); ++i)
        ratios.push_back(q[i].ms / m[i].ms);

    std::printf("platform %s; %d start-ups each, %d for memory          median       min       max\n",
                qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? qgetenv("QT_QPA_PLATFORM").constData() : "offscreen",
                runs, memoryRuns);
    printRow("caret in first box, quorvel", spread(column(q, ms)), "ms");
    printRow("caret in first box, minimal Qt", spread(column(m, ms)), "ms");
    printRow("ratio quorvel / minimal, by pair", spread(ratios), "", 2);
    printRow("peak memory by then, quorvel", spread(column(q, peakMiB)), "MiB");
    printRow("peak memory by then, minimal Qt", spread(column(m, peakMiB)), "MiB");
    printRow("resident 2 s later, quorvel", spread(column(qSettled, laterMiB)), "MiB");
    printRow("resident 2 s later, minimal Qt", spread(column(mSettled, laterMiB)), "MiB");
    printRow("resident after long use, quorvel", spread(column(qLong, laterMiB)), "MiB");
    return 0;
}
