#pragma once

#include "Services/PlatformClipboard.h"
#include "Services/PlatformClipboardSnapshot.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <cstdint>
#include <map>

struct zwlr_data_control_device_v1;
struct zwlr_data_control_offer_v1;
struct zwlr_data_control_source_v1;

namespace tolvan {

class WaylandConnection;

// The seat's clipboard through the compositor's data-control protocol (wlroots compositors,
// KWin). Unlike a toolkit's clipboard it needs no focused window, so it works from the
// background. This process serves what it set as long as it runs and nobody replaced it, and
// follows what others set, format by format, so that it can be read.
class DataControlClipboard final : public QObject, public PlatformClipboard {
    Q_OBJECT
public:
    explicit DataControlClipboard(WaylandConnection& connection);
    ~DataControlClipboard() override;
    DataControlClipboard(const DataControlClipboard&) = delete;
    DataControlClipboard& operator=(const DataControlClipboard&) = delete;

    bool isAvailable() const { return device_ != nullptr; }
    void setText(const QString& text) override;
    // Every format with its bytes; empty contents empty the clipboard.
    void setContents(const ClipboardContents& contents);

    // What we set last is still on the clipboard, as far as the events read so far tell.
    bool ownsSelection() const { return current_ != nullptr; }
    ClipboardContents ownContents() const;
    // The formats another program's clipboard contents are offered in; none when it is empty.
    QStringList selectionTypes() const { return selectionTypes_; }
    // Asks the program that set the clipboard to write it in this format into the pipe, once
    // the request has been sent. The pipe's write end stays the caller's to close.
    void receiveSelection(const QString& type, int fd);

signals:
    // Another program set the clipboard over the last contents we set.
    void replaced();
    // Another program asked for the last contents we set; emitted once they are on their way.
    void served();

private:
    static void onSend(void* data, zwlr_data_control_source_v1* source, const char* mimeType,
                       std::int32_t fd);
    static void onCancelled(void* data, zwlr_data_control_source_v1* source);
    static void onDataOffer(void* data, zwlr_data_control_device_v1* device,
                            zwlr_data_control_offer_v1* offer);
    static void onSelection(void* data, zwlr_data_control_device_v1* device,
                            zwlr_data_control_offer_v1* offer);
    static void onFinished(void* data, zwlr_data_control_device_v1* device);
    static void onOfferedType(void* data, zwlr_data_control_offer_v1* offer, const char* mimeType);

    void drop();

    WaylandConnection& connection_;
    zwlr_data_control_device_v1* device_ = nullptr;
    // Sources the compositor may still ask for their contents: the current one, and replaced
    // ones until it says they are cancelled.
    std::map<zwlr_data_control_source_v1*, ClipboardContents> sources_;
    zwlr_data_control_source_v1* current_ = nullptr;
    // Offers announced with their formats, until the selection event says which is the
    // clipboard's; then that one, while it lasts.
    std::map<zwlr_data_control_offer_v1*, QStringList> offers_;
    zwlr_data_control_offer_v1* selection_ = nullptr;
    QStringList selectionTypes_;
};

} // namespace tolvan
