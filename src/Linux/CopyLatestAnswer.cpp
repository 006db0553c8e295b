#include "Linux/CopyLatestAnswer.h"

namespace tolvan {

QString copyLatestAnswer(CopyLatestOutcome outcome) {
    switch (outcome) {
    case CopyLatestOutcome::copied:
        return QStringLiteral("Copied the latest Tolvan transcript.");
    case CopyLatestOutcome::nothingYet:
        return QStringLiteral("No Tolvan transcript yet.");
    }
    return {};
}

} // namespace tolvan
