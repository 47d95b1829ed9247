#pragma once
// What the sound player's module (libzarmeti_sound_effects.so) offers the program. The
// module alone links the multimedia library, which brings the sound server's client
// and the network library with it; the program loads it when the first sound plays,
// so that a start without sounds loads none of them.

#include <QString>

namespace sound_effects {

// The module's file, beside the program in the build and among the program's
// libraries once installed.
inline constexpr const char* kModuleFile = "libzarmeti_sound_effects.so";

// Plays a sound file asynchronously; one effect per file is kept while the program runs.
inline constexpr const char* kPlaySymbol = "zarmeti_play_sound_file";
using PlayFunction = void (*)(const QString& file);

// Stops and frees every effect the module keeps.
inline constexpr const char* kReleaseSymbol = "zarmeti_release_sound_effects";
using ReleaseFunction = void (*)();

}  // namespace sound_effects
