#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QString>

namespace tolvan {

// Whether Tolvan starts when the user logs in, so that its shortcut works from the start. The
// choice is the presence of an XDG autostart entry and is kept nowhere else: removing the entry
// by hand, or switching it off in the desktop's own start-up settings, turns this off too.
class LoginItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY isEnabledChanged)
    // Why the last change did not happen; empty after a change that worked.
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    // $XDG_CONFIG_HOME/autostart/app.tolvan.Tolvan.desktop (~/.config when the variable is unset).
    static QString defaultEntryPath();

    // `executable` is the program the entry starts: by default this one, where it is installed.
    explicit LoginItem(const QString& entryPath = defaultEntryPath(),
                       const QString& executable = QCoreApplication::applicationFilePath(),
                       QObject* parent = nullptr);

    bool isEnabled() const { return isEnabled_; }
    void setEnabled(bool enabled);
    QString errorMessage() const { return errorMessage_; }

    // Looks at the entry again, for when it may have changed outside Tolvan.
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void isEnabledChanged();
    void errorMessageChanged();

private:
    QString writeEntry() const;
    QString removeEntry() const;
    void setErrorMessage(const QString& message);

    QString entryPath_;
    QString executable_;
    bool isEnabled_;
    QString errorMessage_;
};

} // namespace tolvan
