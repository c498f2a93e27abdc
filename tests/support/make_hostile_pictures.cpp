// Writes the hostile picture files for runs by hand: make_hostile_pictures DIR [part of a name]
// writes every case (or those whose name contains the part) as DIR/<name>.<extension> and
// prints its size and how long it took to build.
#include "hostilepictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: make_hostile_pictures DIR [part of a name]\n");
        return 2;
    }
    const QDir dir(args[1]);
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(dir.path()));
        return 1;
    }
    const QString part = args.value(2);
    int written = 0;
    for (const HostilePicture& c : hostilePictures()) {
        const QString name = QString::fromLatin1(c.name);
        if (!name.contains(part))
            continue;
        QElapsedTimer timer;
        timer.start();
        const QByteArray bytes = c.make();
        const qint64 ms = timer.elapsed();
        QFile file(dir.filePath(name + u'.' + QString::fromLatin1(c.extension)));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
        std::printf("%-32s %10lld bytes %6lld ms\n", qPrintable(file.fileName()), qint64(bytes.size()), ms);
        ++written;
    }
    if (written == 0) {
        std::fprintf(stderr, "no case's name contains \"%s\"\n", qPrintable(part));
        return 1;
    }
    return 0;
}
