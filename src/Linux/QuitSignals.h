#pragma once

#include <QObject>
#include <QSocketNotifier>

namespace tolvan {

// SIGTERM, SIGINT and SIGHUP (the end of the desktop session, Ctrl+C, a closed terminal) reach
// the event loop as `received`, so that the app quits as its Quit menu does and nothing is cut
// short. One per process.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

signals:
    void received();

private:
    void readSignal();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace tolvan
