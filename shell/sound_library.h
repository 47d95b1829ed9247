#pragma once
// The program's way to the sound player's module (shell/sound_effects): loaded when the
// first sound plays, so that starting the program loads no multimedia library.

#include "shell/sound_effects/sound_effects_entry.h"

#include <QString>

class SoundLibrary {
public:
    SoundLibrary() = default;
    ~SoundLibrary();  // frees the effects the module keeps
    SoundLibrary(const SoundLibrary&) = delete;
    SoundLibrary& operator=(const SoundLibrary&) = delete;

    // Plays the file asynchronously, loading the module first when it is not yet
    // loaded. Throws std::runtime_error when the module cannot be loaded; a later call
    // does not try again.
    void play(const QString& file);

private:
    void load();

    sound_effects::PlayFunction play_ = nullptr;
    sound_effects::ReleaseFunction release_ = nullptr;
    QString failure_;  // why the module could not be loaded
};
