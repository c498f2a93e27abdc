#pragma once

#include <QString>

namespace coursekeys {

// Keys each lesson brings, on top of those of the lessons before it.
inline QString newKeys(int lesson)
{
    static const char16_t* const keys[] = {
        u"fjdksla\u00f6", u"ru", u"vm", u"ei", u"c,", u"gh", u"wo", u"x.",
        u"tz", u"bn", u"qp", u"y-", u"\u00e4\u00fc", u"",
        u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", u"\u00e9"};
    return (lesson >= 1 && lesson <= 16) ? QString::fromUtf16(keys[lesson - 1]) : QString();
}

// Every character a line of the lesson may hold (a blank marks an empty cell).
inline QString allowedKeys(int lesson)
{
    QString all = QStringLiteral(" ");
    for (int l = 1; l <= lesson; ++l)
        all += newKeys(l);
    return all;
}

// What one line may hold: its lesson's keys, and the one early key the course gives a line
// ahead of its lesson ("n" in lesson 4 line 11, "o" in lesson 5 line 10).
inline QString allowedKeys(int lesson, int line)
{
    QString all = allowedKeys(lesson);
    if (lesson == 4 && line == 11)
        all += u'n';
    if (lesson == 5 && line == 10)
        all += u'o';
    return all;
}

}  // namespace coursekeys
