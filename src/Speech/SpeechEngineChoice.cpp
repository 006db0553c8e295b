#include "Speech/SpeechEngineChoice.h"

#include "Speech/FallbackSpeechEngine.h"
#include "Speech/MoonshineEngine.h"
#include "Speech/PocketSphinxEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace tolvan::SpeechEngineChoice {

namespace {

// Where the Moonshine files may be, in order of preference.
QStringList moonshineCandidates() {
    const QString chosen = qEnvironmentVariable("TOLVAN_MOONSHINE_DIR");
    if (!chosen.isEmpty()) {
        return {chosen};
    }
    // Installed as <prefix>/bin/tolvan and <prefix>/share/tolvan/moonshine, whatever the prefix.
    return {QDir::cleanPath(QCoreApplication::applicationDirPath() +
                            QStringLiteral("/../share/tolvan/moonshine")),
            QStringLiteral(TOLVAN_MOONSHINE_DEV_DIR)};
}

} // namespace

std::optional<QString> moonshineDirectory() {
    for (const QString& directory : moonshineCandidates()) {
        if (QFileInfo(directory + QStringLiteral("/libmoonshine.so")).isFile()) {
            return directory;
        }
    }
    return std::nullopt;
}

std::shared_ptr<SpeechEngine> preferredEngine() {
    const QString only = qEnvironmentVariable("TOLVAN_ENGINE");
    const std::optional<QString> moonshine = moonshineDirectory();
    if (only == QStringLiteral("moonshine")) {
        // Without the files, loading names the first place looked in as missing them.
        return std::make_shared<MoonshineEngine>(
            moonshine.value_or(moonshineCandidates().constFirst()));
    }
    auto pocketSphinx = std::make_shared<PocketSphinxEngine>();
    if (only == QStringLiteral("pocketsphinx") || !moonshine) {
        return pocketSphinx;
    }
    return std::make_shared<FallbackSpeechEngine>(std::vector<std::shared_ptr<SpeechEngine>>{
        std::make_shared<MoonshineEngine>(*moonshine), std::move(pocketSphinx)});
}

} // namespace tolvan::SpeechEngineChoice
