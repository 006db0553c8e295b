// Searching a long history: one character typed into the History tab's search field until the
// list shows the new result, over 10,000 stored transcripts. Measured at the screen's state (the
// filtered list ready) and in the drawn window (the next frame shown).
#include "Models/HistoryStore.h"
#include "Models/TranscriptHistory.h"
#include "Services/PlatformClipboard.h"
#include "Views/HistoryViewState.h"
#include "Views/TranscriptFormats.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QRandomGenerator>
#include <QStringList>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

// Statically linked QML plugins have to be named in the program, or the linker may drop them and
// the scene's `import Tolvan.Views` would not resolve.
Q_IMPORT_QML_PLUGIN(Tolvan_DesignSystemPlugin)
Q_IMPORT_QML_PLUGIN(Tolvan_ViewsPlugin)

namespace {

constexpr int historySize = 10'000;
// Typed one character at a time; each prefix narrows the list further.
const QString query = QStringLiteral("Deploy the notes");

// The view state takes a clipboard by reference. This one discards what it is given, so the bench
// leaves the desktop's clipboard alone.
class NoClipboard final : public tolvan::PlatformClipboard {
public:
    void setText(const QString&) override {}
};

// Dictated sentences of 8 to 40 words from an everyday vocabulary, some with accents.
QString dictatedText(QRandomGenerator& random) {
    static const QStringList words =
        QStringLiteral(
            "we should move the deploy to Thursday and check logs after lunch then send notes team "
            "meeting about budget garden café résumé naïve plans review draft call Monday email "
            "project deadline ideas shopping list milk eggs bread remember doctor appointment "
            "weekend trip train tickets hotel booking")
            .split(QLatin1Char(' '));
    // The bound is exclusive: bounded(33) gives 0 to 32, so the count is 8 to 40 and the sentence
    // always has a first word to capitalize below.
    const int count = 8 + int(random.bounded(33));
    QStringList sentence;
    for (int word = 0; word < count; ++word) {
        sentence.append(words.at(int(random.bounded(words.size()))));
    }
    sentence.first()[0] = sentence.first().at(0).toUpper();
    return sentence.join(QLatin1Char(' ')) + QLatin1Char('.');
}

std::unique_ptr<tolvan::HistoryStore> longHistory() {
    QString error;
    auto store = tolvan::HistoryStore::openInMemory(error);
    // The fixed seed gives the same texts on each run, so the searches match the same entries;
    // only the dates move with the clock.
    QRandomGenerator random(42);
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-365);
    for (int number = 0; number < historySize; ++number) {
        // Entries lie 3000 s apart, so 10,000 of them span about 347 days and the newest is still
        // some 18 days old. None is dated in the future.
        store->history().insert(std::make_unique<tolvan::TranscriptEntry>(
            dictatedText(random), start.addSecs(number * 3000), 4.2,
            QStringLiteral("pocketsphinx-en-us"), false, number % 17 == 0));
    }
    store->history().save();
    return store;
}

void typeCharacterIntoState(benchmark::State& state) {
    auto store = longHistory();
    NoClipboard clipboard;
    tolvan::HistoryViewState history(store->history(), clipboard,
                                     tolvan::TranscriptFormats::user());
    qsizetype typed = 0;
    for (auto _ : state) {
        // Each iteration adds one character, so the reported time is an average over prefixes of 1
        // to 16 characters, from the widest result to the narrowest.
        history.setSearchText(query.left(++typed));
        benchmark::DoNotOptimize(history.filtered()->rowCount());
        // After the whole query the search starts over. Clearing it brings back the full list,
        // which is no typed character, so it stays out of the measured time.
        if (typed == query.size()) {
            state.PauseTiming();
            history.setSearchText(QString());
            typed = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(typeCharacterIntoState)->Unit(benchmark::kMillisecond);

// The first character of the first search also makes every text's search key.
void firstCharacterOfTheFirstSearch(benchmark::State& state) {
    auto store = longHistory();
    NoClipboard clipboard;
    for (auto _ : state) {
        state.PauseTiming();
        // A new view state makes the coming search a first one again, while the costly store is
        // shared by all iterations. Building it here and destroying it below both happen with the
        // clock stopped.
        auto history = std::make_unique<tolvan::HistoryViewState>(
            store->history(), clipboard, tolvan::TranscriptFormats::user());
        state.ResumeTiming();
        history->setSearchText(query.left(1));
        benchmark::DoNotOptimize(history->filtered()->rowCount());
        state.PauseTiming();
        history.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(firstCharacterOfTheFirstSearch)->Unit(benchmark::kMillisecond);

const QByteArray scene = R"(
import QtQuick
import Tolvan.Views

HistoryView {
    width: 420
    height: 720
}
)";

// A key press in the search field, until the window has drawn the list it leads to.
void typeCharacterIntoWindow(benchmark::State& state) {
    auto store = longHistory();
    NoClipboard clipboard;
    tolvan::HistoryViewState history(store->history(), clipboard,
                                     tolvan::TranscriptFormats::user());
    QQuickView view;
    QQmlComponent component(view.engine());
    component.setData(scene, QUrl(QStringLiteral("qrc:/HistorySearchBench.qml")));
    // The initial properties are set before the component completes, so the view's bindings find
    // the state on their first evaluation. A failed creation gives null, and the component then
    // holds the reason. The root is declared after the view and the state, so it is destroyed
    // before them.
    std::unique_ptr<QQuickItem> root(
        qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("historyState"), QVariant::fromValue(&history)}})));
    if (root == nullptr) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    root->setParentItem(view.contentItem());
    view.resize(420, 720);
    view.show();
    view.requestActivate();
    // Keys are sent to the window and go on to its focused item, so the window has to be active
    // before the field can take them.
    if (!QTest::qWaitForWindowActive(&view)) {
        state.SkipWithError("the window did not show");
        return;
    }
    QQuickItem* field = root->findChild<QQuickItem*>(QStringLiteral("searchField"));
    field->forceActiveFocus();
    int frames = 0;
    QObject::connect(&view, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    // Counted from before the change, as the frame may come while the key is still handled.
    const auto untilNextFrame = [&](const std::function<void()>& change) {
        // With 12 frames counted before the change, the wait ends at 13, even if that frame was
        // swapped inside change() and the loop body never runs.
        const int before = frames;
        change();
        while (frames == before) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
    };

    qsizetype typed = 0;
    for (auto _ : state) {
        untilNextFrame([&] { QTest::keyClick(&view, query.at(typed++).toLatin1()); });
        if (typed == query.size()) {
            state.PauseTiming();
            // Waiting for the cleared list to be drawn keeps its frame from being taken for the
            // answer to the next key.
            untilNextFrame([&] { history.setSearchText(QString()); });
            typed = 0;
            state.ResumeTiming();
        }
    }
    // Frames alone do not prove that the keys arrived. After five characters since the last
    // clearing the state must hold "Deplo"; otherwise the timings are reported as an error.
    if (history.searchText() != query.left(typed)) {
        state.SkipWithError("the field did not take the typing");
    }
}
BENCHMARK(typeCharacterIntoWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Qt reads the platform name when the application object is made, so it is set before that. A
    // value from the caller wins, which allows a run on a real display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
