#pragma once

#include "Core/AppError.h"

#include <QString>

// Why a transcription could not be made: the recognition failures, made and described.
namespace tolvan::TranscriptionError {

AppError conversionFailed(const QString& message);
AppError modelInstallFailed(const QString& message);
AppError emptyAudio();
AppError audioFormatUnavailable();
AppError bufferAllocationFailed();

// The detail carried by conversionFailed, modelInstallFailed and decodingFailed; empty for the
// others.
QString message(const AppError& error);
// The text shown to the user; an engine's own reason for decodingFailed.
QString description(const AppError& error);

} // namespace tolvan::TranscriptionError
