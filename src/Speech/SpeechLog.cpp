/*
 * Defines the logging category that the speech code warns through.
 */
#include "Speech/SpeechLog.h"

Q_LOGGING_CATEGORY(lcSpeech, "tolvan.speech")
