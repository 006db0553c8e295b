/*
 * Exercises loading of the Moonshine speech engine, its hand-over to PocketSphinx, and the
 * environment variables that choose between the two. The tests build temporary model directories,
 * empty or filled with links and dummy files, point an engine at them and compare the error from
 * load() or the text that comes out. The fallback and retry tests go through SpeechTranscriber, so
 * they also check which engine's id labels the text. Where the real Moonshine files are not
 * installed, the tests or table rows that need them are left out.
 */
#include "Speech/MoonshineEngine.h"

#include "Speech/FallbackSpeechEngine.h"
#include "Speech/SpeechTranscriber.h"

#include "SpeechEngineTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds PrintTo by argument-dependent lookup, which for a QString searches the global
// namespace. Inside tolvan the overload would not be found.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tolvan {
namespace {

using testing::failureAs;
using testing::settle;

// Paths relative to the model directory. The libraries are not in this list, so tests link or
// write them separately.
const char* const kModelFiles[] = {"tiny-en/encoder_model.ort", "tiny-en/decoder_model_merged.ort",
                                   "tiny-en/tokenizer.bin"};

// A Moonshine directory in a temporary place, made of links to the real files and files with
// other contents.
class MoonshineDirectory {
public:
    // The model files go into tiny-en, and neither linking nor opening a file creates a missing
    // parent directory. Without the folder, link() and write() would fail for them.
    MoonshineDirectory() { QDir(dir_.path()).mkdir(QStringLiteral("tiny-en")); }

    QString path() const { return dir_.path(); }

    // QFile::link does not replace an existing file, so linking the same name twice returns false.
    // Deleting the directory later removes the link and leaves the real file alone.
    bool link(const QString& real, const char* name) const {
        return QFile::link(QDir(real).filePath(QLatin1String(name)), filePath(name));
    }
    // A short write counts as a failure. The file is closed when the function returns, so its
    // contents are on disk before an engine looks at them.
    bool write(const char* name, const QByteArray& contents) const {
        QFile file(filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
    }
    QString filePath(const char* name) const {
        return QDir(dir_.path()).filePath(QLatin1String(name));
    }

private:
    // Deletes the directory when the object goes, so the object must outlive the loading of an
    // engine that points at it.
    QTemporaryDir dir_;
};

// The second row holds a libmoonshine.so that is no library, yet the error is still about a
// missing file. The presence of the files is thus checked before the library is opened.
TEST(MoonshineEngineTest, MissingFilesFailWithTheFirstOneNamed) {
    const struct {
        const char* present;
        const char* missing;
    } cases[] = {
        {nullptr, "libmoonshine.so"},
        {"libmoonshine.so", "tiny-en/encoder_model.ort"},
    };
    for (const auto& c : cases) {
        MoonshineDirectory dir;
        if (c.present != nullptr) {
            ASSERT_TRUE(dir.write(c.present, "anything"));
        }
        MoonshineEngine engine(dir.path());

        EXPECT_EQ(engine.load(), AppError(AppError::Kind::modelFileMissing,
                                          dir.filePath(c.missing).toStdString()));
        // An engine that failed to load hands out a null stream.
        EXPECT_EQ(engine.openStream(), nullptr);
    }
}

TEST(MoonshineEngineTest, AnUnloadableLibraryOrModelFailsWithTheReason) {
    const std::optional<QString> real = SpeechEngineChoice::moonshineDirectory();
    if (!real) {
        GTEST_SKIP() << "Moonshine's files are not on this machine";
    }
    // Each directory is broken in one respect only: this one has real model files and a dummy
    // library, the other has real libraries and dummy model files. The error kind then tells which
    // stage failed.
    MoonshineDirectory brokenLibrary;
    ASSERT_TRUE(brokenLibrary.write("libmoonshine.so", "not a library\n"));
    MoonshineDirectory brokenModel;
    ASSERT_TRUE(brokenModel.link(*real, "libmoonshine.so"));
    ASSERT_TRUE(brokenModel.link(*real, "libonnxruntime-13ab8084.so.1"));
    for (const char* name : kModelFiles) {
        ASSERT_TRUE(brokenLibrary.link(*real, name));
        ASSERT_TRUE(brokenModel.write(name, "not a model\n"));
    }

    // Kind and detail are checked apart because the detail carries the system loader's wording,
    // which a test cannot spell out in full.
    const std::optional<AppError> library = MoonshineEngine(brokenLibrary.path()).load();
    ASSERT_TRUE(library);
    EXPECT_EQ(library->kind(), AppError::Kind::speechLibraryUnloadable);
    // The loader's own reason names the file.
    EXPECT_NE(library->detail().find("libmoonshine.so"), std::string::npos) << library->detail();
    // For a bad model the detail is the tiny-en folder, not one of its files, so the whole error
    // can be compared.
    EXPECT_EQ(MoonshineEngine(brokenModel.path()).load(),
              AppError(AppError::Kind::modelUnloadable,
                       QDir(brokenModel.path()).filePath(QStringLiteral("tiny-en")).toStdString()));
}

// The model-install failure of the preferred engine hands the work to PocketSphinx, whose id
// then labels the text.
TEST(MoonshineEngineTest, AMoonshineThatFailsToLoadLeavesTheTakeToPocketSphinx) {
    std::optional<SpeechTranscriber> transcriber;
    MoonshineDirectory empty;
    const auto moonshine = std::make_shared<MoonshineEngine>(empty.path());
    transcriber.emplace(moonshine);
    const auto failure = failureAs<AppError>(settle(transcriber->ensureModelInstalled()));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), AppError::Kind::modelFileMissing);
    // Replaces the first transcriber. The list is in order of preference, and the Moonshine engine
    // that has just failed comes first, so the text has to come from the second entry.
    transcriber.emplace(
        std::make_shared<FallbackSpeechEngine>(std::vector<std::shared_ptr<SpeechEngine>>{
            moonshine, std::make_shared<PocketSphinxEngine>()}));

    auto outcome = settle(transcriber->transcribe(
        RecordedAudio{testing::recording("goforward.raw"), 16000.0, 2.8}, {}));

    ASSERT_TRUE(std::holds_alternative<TranscriptionResult>(outcome));
    EXPECT_EQ(std::get<TranscriptionResult>(outcome).engine, u"pocketsphinx-en-us");
    EXPECT_EQ(std::get<TranscriptionResult>(outcome).text, u"go forward ten meters");
}

// A user who installs the model while Tolvan runs gets it at the next take: a failure is not kept.
TEST(MoonshineEngineTest, AFailedLoadIsTriedAgainOnceTheFilesAreThere) {
    std::optional<SpeechTranscriber> transcriber;
    const std::optional<QString> real = SpeechEngineChoice::moonshineDirectory();
    if (!real) {
        GTEST_SKIP() << "Moonshine's files are not on this machine";
    }
    // With the libraries in place but no model files, the first attempt must fail on a missing
    // file and not on the library.
    MoonshineDirectory dir;
    ASSERT_TRUE(dir.link(*real, "libmoonshine.so"));
    ASSERT_TRUE(dir.link(*real, "libonnxruntime-13ab8084.so.1"));
    transcriber.emplace(std::make_shared<MoonshineEngine>(dir.path()));
    const auto failure = failureAs<AppError>(settle(transcriber->ensureModelInstalled()));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), AppError::Kind::modelFileMissing);

    for (const char* name : kModelFiles) {
        ASSERT_TRUE(dir.link(*real, name));
    }
    // The transcriber and its engine are the same objects as before, and ensureModelInstalled is
    // not called again, so transcribe has to load the model by itself.
    auto outcome = settle(transcriber->transcribe(
        RecordedAudio{testing::recording("goforward.raw"), 16000.0, 2.8}, {}));

    ASSERT_TRUE(std::holds_alternative<TranscriptionResult>(outcome));
    EXPECT_EQ(std::get<TranscriptionResult>(outcome).engine, u"moonshine-tiny-en");
    EXPECT_FALSE(std::get<TranscriptionResult>(outcome).text.empty());
}

// TOLVAN_ENGINE picks one engine alone; TOLVAN_MOONSHINE_DIR names Moonshine's folder, and a
// folder without the files leaves the take to PocketSphinx unless Moonshine alone was asked for.
TEST(SpeechEngineChoiceTest, TheEnvironmentPicksTheEngineAndMoonshinesFolder) {
    MoonshineDirectory empty;
    const AppError missingLibrary(AppError::Kind::modelFileMissing,
                                  empty.filePath("libmoonshine.so").toStdString());
    const struct {
        const char* engineVariable;
        // True points TOLVAN_MOONSHINE_DIR at the empty folder, false leaves the variable unset.
        bool namesEmptyFolder;
        // The row can only hold on a machine that has the real Moonshine files.
        bool needsMoonshine;
        const char* id;
        std::optional<AppError> failure;
    } cases[] = {
        {"pocketsphinx", false, false, "pocketsphinx-en-us", std::nullopt},
        {nullptr, false, true, "moonshine-tiny-en", std::nullopt},
        {"moonshine", false, true, "moonshine-tiny-en", std::nullopt},
        {nullptr, true, false, "pocketsphinx-en-us", std::nullopt},
        {"moonshine", true, false, "moonshine-tiny-en", missingLibrary},
    };
    // Asked once before the loop changes the environment, so the answer cannot depend on what a
    // row has set.
    const bool hasMoonshine = SpeechEngineChoice::moonshineDirectory().has_value();
    for (const auto& c : cases) {
        if (c.needsMoonshine && !hasMoonshine) {
            // Leaving out single rows, and not the whole test, keeps the other three checked on a
            // machine without Moonshine.
            continue;
        }
        if (c.engineVariable != nullptr) {
            qputenv("TOLVAN_ENGINE", c.engineVariable);
        } else {
            qunsetenv("TOLVAN_ENGINE");
        }
        if (c.namesEmptyFolder) {
            qputenv("TOLVAN_MOONSHINE_DIR", QFile::encodeName(empty.path()));
        } else {
            qunsetenv("TOLVAN_MOONSHINE_DIR");
        }

        const std::shared_ptr<SpeechEngine> engine = SpeechEngineChoice::preferredEngine();

        EXPECT_EQ(engine->load(), c.failure) << c.id;
        // Read after load(), so that a choice made while loading shows in the id.
        EXPECT_EQ(engine->id(), QLatin1String(c.id));
    }
    // The environment belongs to the whole process, so the variables must not reach later tests.
    // The loop uses EXPECT and not ASSERT, which means a failed row cannot return before this
    // point.
    qunsetenv("TOLVAN_ENGINE");
    qunsetenv("TOLVAN_MOONSHINE_DIR");
}

} // namespace
} // namespace tolvan
