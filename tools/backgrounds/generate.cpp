// Writes the built-in background pictures bg01.wmf .. bg26.wmf into a folder.
//   quorvel_bggen OUTDIR
#include "pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    // Exactly one argument, the output folder, is accepted; a usage error exits with 2, apart from
    // the write failures below, which exit with 1.
    if (app.arguments().size() != 2) {
        err << "usage: quorvel_bggen OUTDIR\n";
        return 2;
    }
    const QDir dir(app.arguments()[1]);
    // mkpath also returns true when the folder already exists, so rerunning into the same folder
    // overwrites the pictures.
    if (!QDir().mkpath(dir.path())) {
        err << "cannot create " << dir.path() << "\n";
        return 1;
    }
    for (int k = 1; k <= backgrounds::kBuiltInCount; ++k) {
        const QByteArray data = backgrounds::drawPicture(k);
        // Numbers are padded to two digits: k = 7 gives bg07.wmf.
        const QString name = dir.filePath(QStringLiteral("bg%1.wmf").arg(k, 2, 10, QChar('0')));
        QFile f(name);
        // An empty picture fails before any file is opened, and a short write also counts as
        // failure; the run stops at the first bad picture.
        if (data.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) {
            err << "cannot draw or write " << name << "\n";
            return 1;
        }
    }
    return 0;
}
