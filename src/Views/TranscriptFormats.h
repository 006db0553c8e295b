#pragma once

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QTimeZone>
#include <QtQml/qqmlregistration.h>

#include <unicode/uversion.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

U_NAMESPACE_BEGIN
class DateFormat;
U_NAMESPACE_END

namespace tolvan {

// How a transcript's creation time and duration read in a locale and time zone. The screens use
// the user's; tests make their own.
class TranscriptFormats : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    TranscriptFormats(const QLocale& locale, const QTimeZone& zone, QObject* parent = nullptr);
    ~TranscriptFormats() override;

    // The user's locale and the system's time zone, as they were when first asked for.
    static TranscriptFormats& user();
    static TranscriptFormats* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    QLocale locale() const { return locale_; }

    // Abbreviated weekday, day and abbreviated month, in the order the locale puts them.
    Q_INVOKABLE QString weekdayDayMonth(const QDateTime& time) const;
    // The locale's short time.
    Q_INVOKABLE QString time(const QDateTime& time) const;
    // The locale's abbreviated date and short time.
    Q_INVOKABLE QString dateAndTime(const QDateTime& time) const;
    // Seconds with exactly one decimal and an "s", as in 3.4s.
    Q_INVOKABLE QString duration(double seconds) const;

private:
    QLocale locale_;
    std::unique_ptr<icu::DateFormat> weekdayDayMonth_;
    std::unique_ptr<icu::DateFormat> time_;
    std::unique_ptr<icu::DateFormat> dateAndTime_;
};

} // namespace tolvan
