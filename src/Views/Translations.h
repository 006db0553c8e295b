#pragma once

class QCoreApplication;

namespace tolvan::Translations {

// Loads Tolvan's words and Qt's own (the standard dialogs) for the user's language, as
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG choose it. A language without a translation stays
// English. Call before the first text is made: texts already made keep their language.
void install(QCoreApplication& application);

} // namespace tolvan::Translations
