/*
 * Finds the sound player's module on disk, resolves its two entry points and calls them through
 * plain function pointers. play() enters load() only while there is neither a function nor a
 * failure text, so success and failure are each settled once.
 */
#include "shell/sound_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#include <stdexcept>

#ifndef ZARMETI_LIBRARIES_FROM_PROGRAMS
#define ZARMETI_LIBRARIES_FROM_PROGRAMS "../../lib/zarmeti"
#endif

namespace {

// Where the module may lie: beside the program (the build) or among the program's
// libraries (installed).
QStringList moduleCandidates()
{
    const QDir programs(QCoreApplication::applicationDirPath());
    // With the default path, a program in /p/a/b looks in /p/a/b first, then in /p/lib/zarmeti.
    return {programs.filePath(QLatin1String(sound_effects::kModuleFile)),
            QDir::cleanPath(programs.filePath(QStringLiteral(ZARMETI_LIBRARIES_FROM_PROGRAMS "/")
                                              + QLatin1String(sound_effects::kModuleFile)))};
}

}  // namespace

SoundLibrary::~SoundLibrary()
{
    if (release_)
        release_();
}

void SoundLibrary::play(const QString& file)
{
    if (!play_ && failure_.isEmpty())
        load();
    if (!play_)
        throw std::runtime_error(failure_.toStdString());
    play_(file);
}

void SoundLibrary::load()
{
    for (const QString& candidate : moduleCandidates()) {
        if (!QFileInfo::exists(candidate))
            continue;
        QLibrary module(candidate);
        // The module's effects may play while the program ends: it is never unloaded.
        module.setLoadHints(QLibrary::PreventUnloadHint);
        const auto play = reinterpret_cast<sound_effects::PlayFunction>(module.resolve(sound_effects::kPlaySymbol));
        const auto release =
            reinterpret_cast<sound_effects::ReleaseFunction>(module.resolve(sound_effects::kReleaseSymbol));
        // A module counts as loaded only with both entries, so release_ is set whenever play_ is.
        if (play && release) {
            play_ = play;
            release_ = release;
            return;
        }
        failure_ = module.errorString();
    }
    // Still empty when no candidate exists. It must be filled, since play() reads an empty text as
    // "not yet tried".
    if (failure_.isEmpty())
        failure_ = QStringLiteral("%1 not found").arg(QLatin1String(sound_effects::kModuleFile));
}
