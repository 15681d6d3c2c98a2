#pragma once

#include "Platform/FilePromises.h"

#include <memory>

namespace Platform::linux_backend {

namespace x11 {
struct XdndDrag;
}

// Promised files over X11's direct save. The source of a drag is learnt from the toolkit's own
// XDND messages as they reach our windows (an event filter that only looks); the asking runs on
// an xcb connection of its own on a worker thread: the file's URI written into the source's
// "XdndDirectSave0" property, the conversion of "XdndSelection" to "XdndDirectSave0" at the
// drop's time, then its answer, and for "E" the file's bytes as "application/octet-stream"
// (incremental transfers included), written into the folder through FileKit.
class X11FilePromises final : public FilePromises {
public:
    X11FilePromises();
    ~X11FilePromises() override;

    void watchDrops() override;
    void receive(const QString& folder, const Limits& limits, QObject* context,
                 std::function<void(Received)> done) override;
    std::unique_ptr<Offer> offerDrag(const QString& name, Save save) override;
    std::unique_ptr<SourceForTesting> promiseForTesting(const QString& name,
                                                        const QByteArray& bytes) override;

    // The asking itself, on the calling thread: the exchange with the source `sourceWindow`
    // (which owns "XdndSelection") for a drop at server time `time` (0: now), on `display`
    // (empty: $DISPLAY), the one the drop came to.
    static Received ask(quint32 sourceWindow, quint32 time, const QString& folder,
                        const Limits& limits, const QByteArray& display = {});

private:
    // What the XDND messages to our windows told of the latest drag, once watched.
    const x11::XdndDrag* drag_ = nullptr;
    // The source of ours that stands in for a dropped drag's, while one lives.
    std::shared_ptr<quint32> testingSource_;
};

} // namespace Platform::linux_backend
