// The sound player's module: sound effects of the multimedia library, one per file,
// kept while the program runs (a sound plays asynchronously and must outlive the call
// that started it).
#include "shell/sound_effects/sound_effects_entry.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace {

QHash<QString, QPointer<QSoundEffect>>& effects()
{
    static QHash<QString, QPointer<QSoundEffect>> kept;
    return kept;
}

}  // namespace

extern "C" Q_DECL_EXPORT void zarmeti_play_sound_file(const QString& file)
{
    QPointer<QSoundEffect>& effect = effects()[file];
    if (!effect) {
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(QUrl::fromLocalFile(file));
    }
    effect->play();
}

extern "C" Q_DECL_EXPORT void zarmeti_release_sound_effects()
{
    for (const QPointer<QSoundEffect>& effect : std::as_const(effects()))
        delete effect.data();
    effects().clear();
}

// Both entries are looked up by name: their types must stay those the program calls.
static_assert(std::is_same_v<decltype(&zarmeti_play_sound_file), sound_effects::PlayFunction>);
static_assert(std::is_same_v<decltype(&zarmeti_release_sound_effects), sound_effects::ReleaseFunction>);
