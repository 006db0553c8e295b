#include "Speech/MoonshineLibrary.h"

#include "Speech/SpeechLog.h"

#include <QFile>

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>

namespace tolvan::moonshine {

namespace {

std::atomic<bool> hasProcessBegunExit = false;

// Exit handlers run in reverse order of registration, so one registered after the library's
// globals were constructed runs before they are destroyed.
void noteExitAfterLibraryGlobals() {
    [[maybe_unused]] static const int registered = std::atexit([] { hasProcessBegunExit = true; });
}

template <typename Function> bool resolve(void* handle, const char* name, Function*& function) {
    function = reinterpret_cast<Function*>(dlsym(handle, name));
    return function != nullptr;
}

} // namespace

std::variant<std::shared_ptr<const Library>, AppError> Library::open(const QString& path) {
    // Local: the library exports thousands of C++ and ONNX Runtime symbols that must not bind
    // to anything else in the process. It is never closed: its ONNX Runtime state lives until
    // exit, and opening it again only finds the same mapping.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const QString reason = QString::fromLocal8Bit(dlerror());
        qCWarning(lcSpeech).noquote() << "The speech library could not be loaded:" << reason;
        return AppError(AppError::Kind::speechLibraryUnloadable, reason.toStdString());
    }
    std::shared_ptr<Library> library(new Library);
    const bool isComplete =
        resolve(handle, "moonshine_get_version", library->getVersion) &&
        resolve(handle, "moonshine_error_to_string", library->errorToString) &&
        resolve(handle, "moonshine_load_transcriber_from_files",
                library->loadTranscriberFromFiles) &&
        resolve(handle, "moonshine_free_transcriber", library->freeTranscriber) &&
        resolve(handle, "moonshine_create_stream", library->createStream) &&
        resolve(handle, "moonshine_free_stream", library->freeStream) &&
        resolve(handle, "moonshine_start_stream", library->startStream) &&
        resolve(handle, "moonshine_stop_stream", library->stopStream) &&
        resolve(handle, "moonshine_transcribe_add_audio_to_stream", library->addAudioToStream) &&
        resolve(handle, "moonshine_transcribe_stream", library->transcribeStream);
    if (!isComplete) {
        const QString reason = QString::fromLocal8Bit(dlerror());
        qCWarning(lcSpeech).noquote()
            << "The speech library" << path << "lacks an entry point:" << reason;
        return AppError(AppError::Kind::speechLibraryIncomplete, reason.toStdString());
    }
    if (library->getVersion() != kVersion) {
        qCWarning(lcSpeech).noquote() << "The speech library" << path << "is version"
                                      << library->getVersion() << "but Tolvan needs" << kVersion;
        return AppError(AppError::Kind::speechLibraryWrongVersion, path.toStdString());
    }
    noteExitAfterLibraryGlobals();
    return library;
}

bool Library::isShutDown() {
    return hasProcessBegunExit;
}

} // namespace tolvan::moonshine
