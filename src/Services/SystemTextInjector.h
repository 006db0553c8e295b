#pragma once

#include "Core/TakeRecords.h"
#include "Services/PlatformKeyboard.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <stop_token>

namespace tolvan {

class PlatformClipboard;
class PlatformWorkspace;

// Hands a finished transcript to the application in front: always on the clipboard, and pasted
// there by a synthesized Ctrl+V (Ctrl+Shift+V in terminals) when this session lets the app send
// keystrokes.
class SystemTextInjector {
public:
    // Asked for the chord right before each paste; without it every paste is Ctrl+V.
    using ChordChoice = std::function<PlatformKeyboard::PasteChord()>;

    SystemTextInjector(PlatformClipboard& clipboard, PlatformKeyboard& keyboard,
                       PlatformWorkspace& workspace, ChordChoice chooseChord = {})
        : clipboard_(clipboard)
        , keyboard_(keyboard)
        , workspace_(workspace)
        , chooseChord_(std::move(chooseChord)) {}

    // The text is on the clipboard whatever the result says, before the first wait.
    QCoro::Task<Delivery> deliver(QString text);

    // Checks at once and then every 0.6 s until keystrokes are allowed or the timeout has
    // passed; true when they are allowed at the end. A stop request ends the wait early with
    // the answer at that moment.
    QCoro::Task<bool> waitForAccessibility(std::chrono::milliseconds timeout,
                                           std::stop_token cancellation = {});

    // Starts a new instance of the app and quits this one, even when the start failed.
    void relaunch();

private:
    PlatformClipboard& clipboard_;
    PlatformKeyboard& keyboard_;
    PlatformWorkspace& workspace_;
    ChordChoice chooseChord_;
};

} // namespace tolvan
