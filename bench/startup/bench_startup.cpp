// Runs each probe as a fresh process several times and reports median start time and peak memory.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Figures {
    double medianMs = 0;
    double minMs = 0;
    long medianRssKb = 0;
};

Figures measure(const char* program, int runs)
{
    std::vector<double> ms;
    std::vector<long> rss;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        p.start(QString::fromLocal8Bit(program), {});
        QByteArray out;
        while (!out.contains('\n') && p.waitForReadyRead(30000))
            out += p.readAllStandardOutput();
        const double t = double(clock.nsecsElapsed()) / 1e6;
        p.waitForFinished(30000);
        long kb = 0;
        if (std::sscanf(out.constData(), "ready %ld", &kb) == 1) {
            ms.push_back(t);
            rss.push_back(kb);
        }
    }
    Figures f;
    if (ms.empty())
        return f;
    std::sort(ms.begin(), ms.end());
    std::sort(rss.begin(), rss.end());
    f.medianMs = ms[ms.size() / 2];
    f.minMs = ms.front();
    f.medianRssKb = rss[rss.size() / 2];
    return f;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const Figures q = measure(PROBE_QUORVEL, runs);
    const Figures m = measure(PROBE_MINIMAL, runs);
    std::printf("start-up to caret in first box, %d runs each (median / best), peak RSS (median)\n", runs);
    std::printf("  quorvel        %8.1f ms / %8.1f ms   %7ld KiB\n", q.medianMs, q.minMs, q.medianRssKb);
    std::printf("  minimal Qt     %8.1f ms / %8.1f ms   %7ld KiB\n", m.medianMs, m.minMs, m.medianRssKb);
    return (q.medianMs > 0 && m.medianMs > 0) ? 0 : 1;
}
