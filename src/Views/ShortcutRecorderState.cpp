#include "Views/ShortcutRecorderState.h"

#include "Services/AppSettings.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace tolvan {

namespace {

const char* const plainKeyRejection = QT_TRANSLATE_NOOP(
    "tolvan::ShortcutRecorderState",
    "Include Ctrl, Alt, Shift or Meta — a plain key would stop working everywhere.");
// Keys the desktop's key grab has no name for: the keypad, Home, Page Up and the like.
const char* const unusableKeyRejection = QT_TRANSLATE_NOOP(
    "tolvan::ShortcutRecorderState", "That key can't be used for a shortcut — try another.");

constexpr Qt::KeyboardModifiers shortcutModifiers =
    Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier;

// Pressed on their own they are only the start of a shortcut.
bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}

} // namespace

ShortcutRecorderState::ShortcutRecorderState(AppSettings& settings, QObject* parent)
    : QObject(parent)
    , settings_(settings) {
    connect(&settings_, &AppSettings::dictationShortcutChanged, this,
            &ShortcutRecorderState::shortcutChanged);
}

QString ShortcutRecorderState::label() const {
    return settings_.dictationShortcut().label;
}

bool ShortcutRecorderState::canReset() const {
    return settings_.dictationShortcut() != DictationShortcut::defaultShortcut();
}

void ShortcutRecorderState::toggleRecording() {
    if (isRecording_) {
        stopRecording();
    } else {
        startRecording();
    }
}

void ShortcutRecorderState::startRecording() {
    if (isRecording_) {
        return;
    }
    setIsRecording(true);
    setRejection(QString());
    QCoreApplication::instance()->installEventFilter(this);
}

void ShortcutRecorderState::stopRecording() {
    if (isRecording_) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
    setIsRecording(false);
}

void ShortcutRecorderState::reset() {
    const DictationShortcut shortcut = DictationShortcut::defaultShortcut();
    settings_.setDictationShortcut(shortcut);
    emit recorded(shortcut);
}

// Every key press goes to the recorder and no further. The shortcut override that precedes a
// press is accepted too, or one of the app's own shortcuts would act on it first.
bool ShortcutRecorderState::eventFilter(QObject* /*watched*/, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        event->accept();
        return true;
    case QEvent::KeyPress:
        record(static_cast<const QKeyEvent&>(*event));
        return true;
    default:
        return false;
    }
}

void ShortcutRecorderState::record(const QKeyEvent& press) {
    if (press.key() == Qt::Key_Escape) {
        stopRecording();
        return;
    }
    if (isModifierKey(press.key())) {
        return;
    }
    const std::optional<DictationShortcut> shortcut =
        DictationShortcut::fromKeyEvent(press.key(), press.modifiers());
    if (!shortcut) {
        // Recording goes on, so the user can try again at once.
        setRejection(
            tr(press.modifiers() & shortcutModifiers ? unusableKeyRejection : plainKeyRejection));
        return;
    }
    settings_.setDictationShortcut(*shortcut);
    emit recorded(*shortcut);
    stopRecording();
}

void ShortcutRecorderState::setIsRecording(bool value) {
    if (isRecording_ != value) {
        isRecording_ = value;
        emit isRecordingChanged();
    }
}

void ShortcutRecorderState::setRejection(const QString& value) {
    if (rejection_ != value) {
        rejection_ = value;
        emit rejectionChanged();
    }
}

} // namespace tolvan
