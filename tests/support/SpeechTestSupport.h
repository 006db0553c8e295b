#pragma once

// Helpers for tests and benchmarks of speech recognition: word error rate, the engine's raw test
// recordings, and running a coroutine to its end with its failure kept.

#include <QCoroTask>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>
#include <variant>
#include <vector>

namespace tolvan::testing {

// Where the engine's packaged test recordings live (16 kHz, 16-bit little-endian mono).
inline const QString speechTestData = QStringLiteral("/usr/share/pocketsphinx/test/data");

inline QStringList normalizedWords(const QString& text) {
    static const QRegularExpression notPartOfAWord(QStringLiteral("[^a-z0-9' ]"));
    return text.toLower()
        .replace(notPartOfAWord, QStringLiteral(" "))
        .split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Substitutions, insertions and deletions that turn the reference's words into the hypothesis's.
inline int wordEdits(const QString& reference, const QString& hypothesis) {
    const QStringList expected = normalizedWords(reference);
    const QStringList heard = normalizedWords(hypothesis);
    std::vector<int> previous(heard.size() + 1);
    std::vector<int> current(heard.size() + 1);
    for (qsizetype j = 0; j <= heard.size(); ++j) {
        previous[j] = static_cast<int>(j);
    }
    for (qsizetype i = 1; i <= expected.size(); ++i) {
        current[0] = static_cast<int>(i);
        for (qsizetype j = 1; j <= heard.size(); ++j) {
            const int substitution = previous[j - 1] + (expected[i - 1] == heard[j - 1] ? 0 : 1);
            current[j] = std::min({substitution, previous[j] + 1, current[j - 1] + 1});
        }
        std::swap(previous, current);
    }
    return previous[heard.size()];
}

inline double wordErrorRate(const QString& reference, const QString& hypothesis) {
    return static_cast<double>(wordEdits(reference, hypothesis)) /
           static_cast<double>(std::max<qsizetype>(1, normalizedWords(reference).size()));
}

// 16-bit little-endian mono samples as floats; empty when the file can't be read.
inline std::vector<float> readRawPcm16(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    std::vector<float> samples(static_cast<size_t>(bytes.size()) / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        int16_t sample = 0;
        std::memcpy(&sample, bytes.constData() + 2 * i, 2);
        samples[i] = static_cast<float>(sample) / 32768.0f;
    }
    return samples;
}

// The variants are built explicitly: QCoro 0.8 takes a bare exception_ptr given to co_return as
// the coroutine's own failure. Nothing temporary spans a co_await (GCC 12 mishandles those).
template <typename T> QCoro::Task<std::variant<T, std::exception_ptr>> kept(QCoro::Task<T> task) {
    using Outcome = std::variant<T, std::exception_ptr>;
    try {
        T value = co_await task;
        co_return Outcome(std::in_place_index<0>, std::move(value));
    } catch (...) {
        co_return Outcome(std::in_place_index<1>, std::current_exception());
    }
}

inline QCoro::Task<std::variant<std::monostate, std::exception_ptr>> kept(QCoro::Task<void> task) {
    using Outcome = std::variant<std::monostate, std::exception_ptr>;
    try {
        co_await task;
        co_return Outcome(std::in_place_index<0>);
    } catch (...) {
        co_return Outcome(std::in_place_index<1>, std::current_exception());
    }
}

// Runs a task to its end on the event loop. QCoro::waitFor never returns when the task throws,
// so the failure comes back as a value.
template <typename T> std::variant<T, std::exception_ptr> settle(QCoro::Task<T> task) {
    return QCoro::waitFor(kept(std::move(task)));
}

// Nothing when the task succeeded.
inline std::exception_ptr settle(QCoro::Task<void> task) {
    const auto outcome = QCoro::waitFor(kept(std::move(task)));
    const auto* failure = std::get_if<std::exception_ptr>(&outcome);
    return failure == nullptr ? nullptr : *failure;
}

// The failure as an Error; nothing when there was none or it is of another type.
template <typename Error> std::optional<Error> failureAs(const std::exception_ptr& failure) {
    if (!failure) {
        return std::nullopt;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        return error;
    } catch (...) {
        return std::nullopt;
    }
}

template <typename Error, typename T>
std::optional<Error> failureAs(const std::variant<T, std::exception_ptr>& outcome) {
    const auto* failure = std::get_if<std::exception_ptr>(&outcome);
    return failure == nullptr ? std::nullopt : failureAs<Error>(*failure);
}

} // namespace tolvan::testing
