#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace tolvan {

// Why a transcription could not be made; description() is the text shown to the user.
class TranscriptionError : public std::exception {
public:
    enum class Kind {
        conversionFailed,
        modelInstallFailed,
        emptyAudio,
        audioFormatUnavailable,
        bufferAllocationFailed,
    };

    static TranscriptionError conversionFailed(const QString& message);
    static TranscriptionError modelInstallFailed(const QString& message);
    static TranscriptionError emptyAudio();
    static TranscriptionError audioFormatUnavailable();
    static TranscriptionError bufferAllocationFailed();

    Kind kind() const { return kind_; }
    // The detail carried by conversionFailed and modelInstallFailed; empty for the others.
    const QString& message() const { return message_; }
    QString description() const;
    // The description in UTF-8.
    const char* what() const noexcept override { return what_.constData(); }

private:
    TranscriptionError(Kind kind, const QString& message);

    Kind kind_;
    QString message_;
    QByteArray what_;
};

} // namespace tolvan
