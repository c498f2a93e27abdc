#pragma once

#include <QString>

// The names under which the registry knows the program's windows, so that a window can ask
// for another without including its header.
namespace forms {

inline const QString frmQuorLektionen = QStringLiteral("frmQuorLektionen");
inline const QString frmQuorFinger = QStringLiteral("frmQuorFinger");
inline const QString FormQuorBilder = QStringLiteral("FormQuorBilder");
inline const QString frmQuorHilfe = QStringLiteral("frmQuorHilfe");
inline const QString frmQuorBedeutung_Tasten = QStringLiteral("frmQuorBedeutung_Tasten");

// Lesson n's window, "Form_Lektion_5".
inline QString Form_Lektion(int lesson) { return QStringLiteral("Form_Lektion_%1").arg(lesson); }

}  // namespace forms
