// The history at the size a long-time user reaches: opening it with its live list, and saving one
// new transcript into it.
#include "Models/HistoryStore.h"
#include "Models/TranscriptEntry.h"
#include "Models/TranscriptHistoryModel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int historySize = 10'000;

std::unique_ptr<tolvan::TranscriptEntry> makeEntry(int number, const QDateTime& createdAt) {
    return std::make_unique<tolvan::TranscriptEntry>(
        QStringLiteral("Transcript %1: we should move the deploy to Thursday and check the logs "
                       "after lunch, then send the notes to the team.")
            .arg(number),
        createdAt, 4.2, QStringLiteral("apple_speech_transcriber"), number % 3 != 0,
        number % 17 == 0);
}

// A history file of `historySize` entries, made once per benchmark.
class History {
public:
    // The store lives only as long as this constructor, so the benchmarks open the saved file
    // themselves. Entries are 3000 s apart and end about 18 days before now.
    History() {
        auto store = tolvan::HistoryStore::openOrTerminate(path(), recoveryFolder());
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-365);
        for (int number = 0; number < historySize; ++number) {
            store->history().insert(makeEntry(number, start.addSecs(number * 3000)));
        }
        store->history().save();
    }
    QString path() const { return directory_.filePath(QStringLiteral("history.sqlite")); }
    QString recoveryFolder() const { return directory_.filePath(QStringLiteral("state")); }

private:
    // The directory is deleted with this object, so a History has to outlive the stores opened
    // from it; the benchmarks declare it first for that reason.
    QTemporaryDir directory_;
};

void openAndBuildLiveList(benchmark::State& state) {
    const History history;
    for (auto _ : state) {
        auto store =
            tolvan::HistoryStore::openOrTerminate(history.path(), history.recoveryFolder());
        const tolvan::TranscriptHistoryModel list(store->history());
        benchmark::DoNotOptimize(list.rowCount());
        state.PauseTiming();
        store.reset();
        // No event loop runs here, so objects handed to deleteLater() would pile up from pass to
        // pass. They are freed while the clock is stopped.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(openAndBuildLiveList)->Unit(benchmark::kMillisecond);

void insertAndSaveOne(benchmark::State& state) {
    const History history;
    auto store = tolvan::HistoryStore::openOrTerminate(history.path(), history.recoveryFolder());
    // The list is not read, but it stays attached during the loop so that its work on each insert
    // is part of the measured time.
    const tolvan::TranscriptHistoryModel list(store->history());
    // Numbering goes on after the stored entries, so each new text differs from those already
    // there.
    int number = historySize;
    for (auto _ : state) {
        store->history().insert(makeEntry(number++, QDateTime::currentDateTimeUtc()));
        if (!store->history().save()) {
            state.SkipWithError("save failed");
        }
    }
}
// Each of the five repetitions calls the function again and so starts from a new file of 10,000
// entries; the library adds mean, median and deviation over them.
BENCHMARK(insertAndSaveOne)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    // The SQLite driver is a plugin, found through the application object.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
