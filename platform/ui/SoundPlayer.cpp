/*
 * Starts a sound effect for an existing file and lets it delete itself once it stops playing or
 * fails to load, counting each start for tests.
 */
#include "platform/ui/SoundPlayer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace {
int startedCount = 0;
QString lastStarted;
} // namespace

void SoundPlayer::PlayAsync(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return;
    // The count and last path are recorded before playback, so they change even when the sound
    // later fails.
    ++startedCount;
    lastStarted = path;
    // Parented to the application, so an effect still playing is deleted along with the
    // application object.
    auto* effect = new QSoundEffect(QCoreApplication::instance());
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying())
            effect->deleteLater();
    });
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Error)
            effect->deleteLater();
    });
    effect->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    effect->play();
}

int SoundPlayer::StartedCount()
{
    return startedCount;
}

QString SoundPlayer::LastStarted()
{
    return lastStarted;
}
