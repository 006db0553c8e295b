#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace tolvan {

// A capture failure the user is told about; the description is the message shown.
class AudioRecorderError : public std::exception {
public:
    enum class Case { missingInput, converterUnavailable };

    explicit AudioRecorderError(Case errorCase);

    Case errorCase() const { return case_; }
    QString description() const;
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    Case case_;
    QByteArray utf8_;
};

// The sound system refused to start capturing; its own text is what the user sees.
class AudioEngineError : public std::exception {
public:
    explicit AudioEngineError(QString description);

    QString description() const { return description_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString description_;
    QByteArray utf8_;
};

} // namespace tolvan
