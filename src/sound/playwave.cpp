/*
 * Thin helpers over the program's player and folder. A wave path is a folder followed by a literal
 * whose backslashes become forward slashes.
 */
#include "sound/playwave.h"

#include "sound/player.h"

#include <QCoreApplication>

namespace sound {

bool PlayWave(const QString& path)
{
    return player().play(path);
}

QString AppPath()
{
    return QCoreApplication::applicationDirPath();
}

QString JoinWavePath(const QString& folder, const QString& literal)
{
    return folder + QString(literal).replace(u'\\', u'/');
}

QString WavePath(const QString& literal)
{
    return JoinWavePath(AppPath(), literal);
}

}  // namespace sound
