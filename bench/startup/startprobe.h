#pragma once

// Prints "ready" and the peak resident memory so far (KiB) once the first text box has the focus,
// then quits; the benchmark times the process from its start to that line.
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <sys/resource.h>


#include <cstdio>

namespace startprobe {

inline void reportWhenFocused(QApplication& app, const QLineEdit* first)
{
    auto* poll = new QTimer(&app);
    QObject::connect(poll, &QTimer::timeout, &app, [first] {
        if (QApplication::focusWidget() != first)
            return;
        rusage ru{};
        getrusage(RUSAGE_SELF, &ru);
        std::printf("ready %ld\n", ru.ru_maxrss);
        std::fflush(stdout);
        QApplication::exit(0);
    });
    poll->start(0);
}

}  // namespace startprobe
