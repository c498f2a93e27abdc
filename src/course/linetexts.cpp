/*
 * Serves the course's model lines. Each lesson file is read once into a cache of 15 lines.
 * lineAsTyped checks the range and picks one line, and LineTexts pads or cuts that line into 55
 * display cells.
 */
#include "course/linetexts.h"

#include <QFile>
#include <QHash>

#include <array>

namespace course {
namespace {

using Lesson = std::array<QString, kLinesPerLesson>;

const Lesson& lessonLines(int lesson)
{
    // Read each data file once; the course never changes while the program runs.
    static std::array<Lesson, kLessons> cache;
    // The flag is set before reading, so a missing or unreadable file is not retried and yields 15
    // empty lines. lesson must already be in 1..16.
    static std::array<bool, kLessons> loaded{};
    const auto idx = static_cast<std::size_t>(lesson - 1);
    if (!loaded[idx]) {
        loaded[idx] = true;
        QFile f(lessonResource(lesson));
        if (f.open(QIODevice::ReadOnly)) {
            // Split on LF. Lines past the 15th are ignored, and lines the file lacks stay empty.
            const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
            for (int i = 0; i < kLinesPerLesson && i < lines.size(); ++i)
                cache[idx][static_cast<std::size_t>(i)] = lines[i];
        }
    }
    return cache[idx];
}

bool valid(int lesson, int line)
{
    return lesson >= 1 && lesson <= kLessons && line >= 1 && line <= kLinesPerLesson;
}

}  // namespace

QString lessonResource(int lesson)
{
    return QStringLiteral(":/course/lesson%1.txt").arg(lesson, 2, 10, QLatin1Char('0'));
}

QString lineAsTyped(int lesson, int line)
{
    if (!valid(lesson, line))
        return {};
    return lessonLines(lesson)[static_cast<std::size_t>(line - 1)];
}

QStringList LineTexts(int lesson, int line)
{
    const QString text = lineAsTyped(lesson, line);
    QStringList cells;
    cells.reserve(kCells);
    for (int i = 0; i < kCells; ++i) {
        // Cells past the text's end count as blanks. "ab c" gives "a", "b", "", "c" and then 51
        // empty cells; characters past the 55th are dropped.
        const QChar c = i < text.size() ? text.at(i) : QChar(u' ');
        cells.append(c == u' ' ? QString() : QString(c));
    }
    return cells;
}

}  // namespace course
