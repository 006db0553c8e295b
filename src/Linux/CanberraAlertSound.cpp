/*
 * Plays the desktop's warning event through one libcanberra context that lives as long as the
 * object. A null context records that creation failed, and playing then falls back to the bell.
 */
#include "Linux/CanberraAlertSound.h"

#include <QApplication>

#include <canberra.h>

namespace tolvan {

CanberraAlertSound::CanberraAlertSound() {
    if (ca_context_create(&context_) != CA_SUCCESS) {
        context_ = nullptr;
        return;
    }
    // Through the sound server only: other backends would grab the sound card for a beep.
    ca_context_set_driver(context_, "pulse");
    ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Tolvan", CA_PROP_APPLICATION_ID,
                            "app.tolvan.Tolvan", nullptr);
}

CanberraAlertSound::~CanberraAlertSound() {
    if (context_ != nullptr) {
        ca_context_destroy(context_);
    }
}

void CanberraAlertSound::play() {
    const int result =
        context_ == nullptr
            ? CA_ERROR_STATE
            : ca_context_play(context_, 0, CA_PROP_EVENT_ID, "dialog-warning",
                              CA_PROP_EVENT_DESCRIPTION, "Dictation failed", nullptr);
    // ca_context_play returns before the sound has ended, so this result covers only the request
    // to play it.
    if (result != CA_SUCCESS) {
        QApplication::beep();
    }
}

} // namespace tolvan
