#pragma once

#include <QString>

// Plays a .wav file without waiting for its end. A missing file plays nothing
// and playback errors are not reported: a sound is a courtesy, never a failure.
class SoundPlayer {
public:
    static void PlayAsync(const QString& path);

    // Number of sounds started since the program began (tests read it to know
    // that a form asked for a sound without hearing it).
    static int StartedCount();
    static QString LastStarted();
};
