/*
 * Defines the logging category behind the header's declaration, once for the program.
 */
#include "Services/PasteLog.h"

Q_LOGGING_CATEGORY(lcPaste, "tolvan.paste")
