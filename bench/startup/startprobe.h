#pragma once

// Prints "ready" and the peak resident memory so far (KiB) once the first text box has the focus;
// the benchmark times the process from its start to that line. With the argument "settle" the
// probe then waits two seconds and prints "settled" and the resident memory now; with "longuse"
// it first runs the given long session, then does the same ("longuse" line).
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <functional>

namespace startprobe {

inline long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A file in /proc has no size; read it whole.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

inline void reportWhenFocused(QApplication& app, const QWidget* first,
                              const std::function<void()>& longUse = {})
{
    const QString mode = QApplication::arguments().value(1);
    auto* poll = new QTimer(&app);
    QObject::connect(poll, &QTimer::timeout, &app, [poll, first, mode, longUse] {
        if (QApplication::focusWidget() != first)
            return;
        poll->stop();
        rusage ru{};
        getrusage(RUSAGE_SELF, &ru);
        std::printf("ready %ld\n", ru.ru_maxrss);
        std::fflush(stdout);
        if (mode != QLatin1String("settle") && !(mode == QLatin1String("longuse") && longUse)) {
            QApplication::exit(0);
            return;
        }
        if (mode == QLatin1String("longuse"))
            longUse();
        QTimer::singleShot(2000, qApp, [mode] {
            std::printf("%s %ld\n", mode == QLatin1String("settle") ? "settled" : "longuse", residentKb());
            std::fflush(stdout);
            QApplication::exit(0);
        });
    });
    poll->start(0);
}

}  // namespace startprobe
