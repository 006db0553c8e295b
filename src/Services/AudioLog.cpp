/*
 * Defines the logging category that audio code writes its messages to.
 */
#include "Services/AudioLog.h"

Q_LOGGING_CATEGORY(lcAudio, "tolvan.audio")
