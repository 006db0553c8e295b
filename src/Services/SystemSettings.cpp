/*
 * Forwards both requests to the workspace, which is held by reference and so must outlive this
 * object.
 */
#include "Services/SystemSettings.h"

#include "Services/PlatformWorkspace.h"

#include <QCoreApplication>

namespace tolvan {

void SystemSettings::openMicrophonePrivacy() {
    workspace_.openSoundSettings();
}

void SystemSettings::revealAppInFiles() {
    workspace_.revealFile(QCoreApplication::applicationFilePath());
}

} // namespace tolvan
