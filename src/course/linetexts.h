#pragma once

#include <QString>
#include <QStringList>

namespace course {

inline constexpr int kLessons = 16;
inline constexpr int kLinesPerLesson = 15;
inline constexpr int kCells = 55;

// The 55 model characters of one line, cell by cell; "" for an empty cell
// (a blank between words, or a cell after the end of a short line).
// Lesson 1..16, line 1..15; anything else gives 55 empty cells.
QStringList LineTexts(int lesson, int line);

// The line as stored: what the learner types, trailing empty cells left out.
QString lineAsTyped(int lesson, int line);

// Path of a lesson's data file inside the resource system.
QString lessonResource(int lesson);

}  // namespace course
