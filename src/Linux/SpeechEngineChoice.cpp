/*
 * Picks the speech engine from the files on disk and one environment variable. The directory that
 * holds the Moonshine library is found first and then handed to the engine; without it
 * PocketSphinx is used alone.
 */
#include "Linux/SpeechEngineChoice.h"

#include "Linux/MoonshineEngine.h"
#include "Linux/PocketSphinxEngine.h"
#include "Services/FallbackSpeechEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tolvan::SpeechEngineChoice {

// A program in /usr/bin looks in /usr/share/tolvan/moonshine first. Only the library file is
// checked, so a directory without it is passed over.
std::optional<QString> moonshineDirectory() {
    // Installed as <prefix>/bin/tolvan and <prefix>/share/tolvan/moonshine, whatever the prefix.
    const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                              QStringLiteral("/../share/tolvan/moonshine"));
    for (const QString& directory : {installed, QStringLiteral(TOLVAN_MOONSHINE_DEV_DIR)}) {
        if (QFileInfo(directory + QStringLiteral("/libmoonshine.so")).isFile()) {
            return directory;
        }
    }
    return std::nullopt;
}

std::shared_ptr<PlatformSpeechEngine> preferredEngine() {
    auto pocketSphinx = std::make_shared<PocketSphinxEngine>();
    const std::optional<QString> moonshine = moonshineDirectory();
    if (qEnvironmentVariable("TOLVAN_ENGINE") == QStringLiteral("pocketsphinx") || !moonshine) {
        return pocketSphinx;
    }
    // The order of the list matters: Moonshine comes first, PocketSphinx is the fallback.
    return std::make_shared<FallbackSpeechEngine>(
        std::vector<std::shared_ptr<PlatformSpeechEngine>>{
            std::make_shared<MoonshineEngine>(*moonshine), std::move(pocketSphinx)});
}

} // namespace tolvan::SpeechEngineChoice
