#pragma once

#include "Core/TakeRecords.h"
#include "Services/PlatformClipboardSnapshot.h"
#include "Services/PlatformKeyboard.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <stop_token>

namespace tolvan {

class PlatformClipboard;
class PlatformWorkspace;

// How a paste is made and what follows it.
struct PasteChoices {
    // Asked for the chord right before each paste; without it every paste is Ctrl+V.
    std::function<PlatformKeyboard::PasteChord()> chooseChord;
    // Asked at each delivery: the user wants the clipboard's earlier contents back.
    std::function<bool()> keepClipboard;
    // Reads and puts back those contents; without it they are never kept.
    PlatformClipboardSnapshot* snapshot = nullptr;
};

// Hands a finished transcript to the application in front: always on the clipboard, and pasted
// there by a synthesized Ctrl+V (Ctrl+Shift+V in terminals) when this session lets the app send
// keystrokes. After a paste it can put back what the clipboard held before.
class SystemTextInjector {
public:
    SystemTextInjector(PlatformClipboard& clipboard, PlatformKeyboard& keyboard,
                       PlatformWorkspace& workspace, PasteChoices choices = {})
        : clipboard_(clipboard)
        , keyboard_(keyboard)
        , workspace_(workspace)
        , choices_(std::move(choices)) {}

    // The text is on the clipboard whatever the result says, before the first wait. With
    // "Keep my clipboard" on, a paste that went out is followed, once the target has read the
    // text, by the clipboard's earlier contents.
    QCoro::Task<Delivery> deliver(QString text);

    // Checks at once and then every 0.6 s until keystrokes are allowed or the timeout has
    // passed; true when they are allowed at the end. A stop request ends the wait early with
    // the answer at that moment.
    QCoro::Task<bool> waitForAccessibility(std::chrono::milliseconds timeout,
                                           std::stop_token cancellation = {});

    // Starts a new instance of the app and quits this one, even when the start failed.
    void relaunch();

private:
    QCoro::Task<Delivery> paste();

    PlatformClipboard& clipboard_;
    PlatformKeyboard& keyboard_;
    PlatformWorkspace& workspace_;
    PasteChoices choices_;
};

} // namespace tolvan
