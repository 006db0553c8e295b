#pragma once

#include "Services/PlatformClipboard.h"

#include <QByteArray>
#include <QObject>

#include <cstdint>
#include <map>

struct zwlr_data_control_device_v1;
struct zwlr_data_control_offer_v1;
struct zwlr_data_control_source_v1;

namespace tolvan {

class WaylandConnection;

// The seat's clipboard through the compositor's data-control protocol (wlroots compositors,
// KWin). Unlike a toolkit's clipboard it needs no focused window, so it works from the
// background. This process serves the text as long as it runs and nobody replaced it.
class DataControlClipboard final : public QObject, public PlatformClipboard {
    Q_OBJECT
public:
    explicit DataControlClipboard(WaylandConnection& connection);
    ~DataControlClipboard() override;
    DataControlClipboard(const DataControlClipboard&) = delete;
    DataControlClipboard& operator=(const DataControlClipboard&) = delete;

    bool isAvailable() const { return device_ != nullptr; }
    void setText(const QString& text) override;

signals:
    // Another program set the clipboard over the last text we set.
    void replaced();

private:
    static void onSend(void* data, zwlr_data_control_source_v1* source, const char* mimeType,
                       std::int32_t fd);
    static void onCancelled(void* data, zwlr_data_control_source_v1* source);
    static void onDataOffer(void* data, zwlr_data_control_device_v1* device,
                            zwlr_data_control_offer_v1* offer);
    static void onSelection(void* data, zwlr_data_control_device_v1* device,
                            zwlr_data_control_offer_v1* offer);
    static void onFinished(void* data, zwlr_data_control_device_v1* device);

    void drop();

    WaylandConnection& connection_;
    zwlr_data_control_device_v1* device_ = nullptr;
    // Sources the compositor may still ask for their text: the current one, and replaced ones
    // until it says they are cancelled.
    std::map<zwlr_data_control_source_v1*, QByteArray> sources_;
    zwlr_data_control_source_v1* current_ = nullptr;
};

} // namespace tolvan
