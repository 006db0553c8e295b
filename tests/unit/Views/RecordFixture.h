// The Record screen's state over a desktop of fakes and a scripted speech engine, for the QML
// tests: they speak blocks, hold the engine's feeds to stay in Processing, refuse the microphone
// and fail recognition through its invokables, and read what the desktop was asked in `log`.
#pragma once

#include "Models/HistoryStore.h"
#include "Services/AppSettings.h"
#include "Services/AudioRecorder.h"
#include "Services/DictationTake.h"
#include "Services/HotKeyDictationController.h"
#include "Services/InMemoryPreferencesStore.h"
#include "Services/InputSourceCheck.h"
#include "Services/LatestTranscriptStore.h"
#include "Services/SystemTextInjector.h"
#include "Speech/SpeechTranscriber.h"
#include "Views/RecordViewState.h"

#include "FakeAudioEngine.h"
#include "FakeDesktop.h"
#include "FakeSpeechEngine.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <thread>

namespace tolvan {

class RecordFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(tolvan::RecordViewState* state READ state CONSTANT)
    Q_PROPERTY(tolvan::AppSettings* settings READ settings CONSTANT)
    // Whether the screen, once shown, skips the permission primer; set as the fixture is made.
    Q_PROPERTY(bool primerSeen READ primerSeen WRITE setPrimerSeen NOTIFY primerSeenChanged)

public:
    explicit RecordFixture(QObject* parent = nullptr)
        : QObject(parent) {
        keyboard_.allowed = true;
        settings_.setHasSeenPermissionPrimer(true);
    }

    // Lets a take the test held wind down before its services go.
    ~RecordFixture() override {
        engine_->releaseFeeds();
        engine_->feedFailure.reset();
        microphone_.isHolding = false;
    }

    RecordViewState* state() { return &state_; }
    AppSettings* settings() { return &settings_; }
    bool primerSeen() const { return settings_.hasSeenPermissionPrimer(); }
    void setPrimerSeen(bool seen) {
        if (seen != primerSeen()) {
            settings_.setHasSeenPermissionPrimer(seen);
            emit primerSeenChanged();
        }
    }

    // What the desktop was asked, oldest first.
    Q_INVOKABLE QStringList log() const {
        QStringList entries;
        for (const std::string& entry : log_) {
            entries.append(QString::fromStdString(entry));
        }
        return entries;
    }

    // The running take's words, as the live session's first guess.
    Q_INVOKABLE void setLiveText(const QString& text) {
        engine_->feedResults = {{SpeechResult{text, false}}};
    }

    // The text the whole take is transcribed to when it ends.
    Q_INVOKABLE void setFinalText(const QString& text) {
        engine_->finalResults = {SpeechResult{text, true}};
    }

    // Blocks of sound reach the recorder on a thread of their own, as from the sound server.
    Q_INVOKABLE void speak(int blocks) {
        std::thread server([this, blocks] {
            for (int i = 0; i < blocks; ++i) {
                audio_.deliver(testing::constantBlock(audio_.input, 0.3f));
            }
        });
        server.join();
    }

    // While held, a take that ends stays in Processing.
    Q_INVOKABLE void holdFeeds() { engine_->holdFeeds(); }
    Q_INVOKABLE void releaseFeeds() { engine_->releaseFeeds(); }

    // The sound server answers that it has no input to record from; `allow` undoes it.
    Q_INVOKABLE void refuseMicrophone() { microphone_.answer = MicrophoneCheck::noInput; }
    Q_INVOKABLE void allowMicrophone() { microphone_.answer = MicrophoneCheck::available; }

    // Recognition throws with that detail until it is cleared with an empty one.
    Q_INVOKABLE void failRecognition(const QString& detail) {
        if (detail.isEmpty()) {
            engine_->feedFailure.reset();
        } else {
            engine_->feedFailure = detail.toStdString();
        }
    }

    // A take of the shortcut, on the one take the screen shares with it.
    Q_INVOKABLE void toggleShortcutTake() { controller_.toggle(); }
    Q_INVOKABLE bool isShortcutTakeRunning() const {
        return controller_.isDictating() || controller_.isFinalizing();
    }

signals:
    void primerSeenChanged();

private:
    testing::CallLog log_;
    InMemoryPreferencesStore preferences_;
    AppSettings settings_{preferences_};
    QString historyError_;
    std::unique_ptr<HistoryStore> historyStore_ = HistoryStore::openInMemory(historyError_);
    std::shared_ptr<testing::FakeSpeechEngine> engine_ =
        std::make_shared<testing::FakeSpeechEngine>();
    SpeechTranscriber transcriber_{engine_};
    testing::FakeClipboard clipboard_{log_};
    testing::FakeKeyboard keyboard_{log_};
    testing::FakeWorkspace workspace_{log_};
    SystemTextInjector injector_{clipboard_, keyboard_, workspace_};
    testing::FakeInputSources microphone_{log_};
    InputSourceCheck inputCheck_{microphone_};
    testing::FakeAlerts alerts_{log_};
    testing::Timeline timeline_;
    testing::FakeAudioSystem audio_{timeline_};
    AudioRecorder recorder_{std::make_unique<testing::FakeAudioEngine>(audio_),
                            std::make_shared<testing::FakePlayback>(timeline_, false)};
    LatestTranscriptStore latest_{preferences_};
    DictationTake take_{settings_,
                        historyStore_->history(),
                        {recorder_, inputCheck_, latest_, alerts_, transcriber_}};
    HotKeyDictationController controller_{settings_, take_, {injector_, alerts_}};
    RecordViewState state_{settings_,
                           historyStore_->history(),
                           &controller_,
                           {take_, clipboard_, workspace_, latest_}};
};

} // namespace tolvan
