/*
 * Turns a copy outcome into its one-line sentence; a value that matches neither case falls past
 * the switch and gives an empty string.
 */
#include "Linux/CopyLatestAnswer.h"

#include <QCoreApplication>

namespace tolvan {

QString copyLatestAnswer(CopyLatestOutcome outcome) {
    switch (outcome) {
    case CopyLatestOutcome::copied:
        return QCoreApplication::translate("CopyLatestAnswer",
                                           "Copied the latest Tolvan transcript.");
    case CopyLatestOutcome::nothingYet:
        return QCoreApplication::translate("CopyLatestAnswer", "No Tolvan transcript yet.");
    }
    return {};
}

} // namespace tolvan
