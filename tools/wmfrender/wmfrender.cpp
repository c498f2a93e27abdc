// Renders a placeable metafile to PNG, to look at a drawing outside the program.
//   quorvel_wmfrender IN.wmf OUT.png [WIDTH]
// Without WIDTH the drawing gets its own size at 96 pixels per inch.
#include "metafile/drawing.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTextStream>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        err << "usage: quorvel_wmfrender IN.wmf OUT.png [WIDTH]\n";
        return 2;
    }
    QFile in(args[1]);
    if (!in.open(QIODevice::ReadOnly)) {
        err << "cannot read " << args[1] << "\n";
        return 1;
    }
    QString why;
    const metafile::Drawing picture = metafile::Drawing::fromData(in.read(metafile::kMaxFileBytes + 1), &why);
    if (picture.isNull()) {
        err << args[1] << ": " << why << "\n";
        return 1;
    }
    QSizeF size = picture.logicalSize(96);
    if (args.size() > 3)
        size = size * (args[3].toDouble() / size.width());
    QImage image = picture.render(size.toSize().expandedTo(QSize(1, 1)));
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(QColor(171, 171, 171));  // the workspace grey behind the drawing
    {
        QPainter p(&out);
        p.drawImage(0, 0, image);
    }
    if (!out.save(args[2])) {
        err << "cannot write " << args[2] << "\n";
        return 1;
    }
    return 0;
}
