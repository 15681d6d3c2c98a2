#pragma once

#include "FileKit/RegularFile.h"
#include "KavoDock/FloatingDockState.h"
#include "KavoDockKit/KavoDockItem.h"
#include "Platform/DragPasteboard.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QDropEvent;
class QMimeData;
class QWidget;

// The drop target of the menu-bar dock panel: one area, whether a drag is over it, and its
// drop. Its `DropView` serves every drop target of the dock's windows. Main thread only.
struct KavoDockDropTarget {
    // Watches one host widget's drag events (the host keeps its own mouse handling): tells
    // `onTargeted` when an acceptable drag enters and when it leaves or drops, follows the zone
    // under the drag when there is a `zoneAt`, and hands the items of a drop to `onZoneDrop`
    // (with the zone) or else to `onDrop`. A drag of one of our own tiles is refused over its
    // own zone and by a host without zones.
    class DropView final : public QObject {
    public:
        explicit DropView(QWidget* host);

        std::function<void(bool)> onTargeted;
        std::function<void(const QList<KavoDockItem>&)> onDrop;
        std::function<DropZone(double x)> zoneAt;
        std::function<void(std::optional<DropZone>)> onZoneTargeted;
        std::function<void(DropZone, const QList<KavoDockItem>&)> onZoneDrop;
        // Told why a drop was refused, in words for the dock's window.
        std::function<void(const QString&)> onRefused;
        std::optional<DropZone> lastZone;
        std::optional<DropZone> dropZone;

        // How long another program's drag may take to answer before its drop is refused.
        static constexpr std::chrono::milliseconds sourceBound{1000};
        // The bounds of reading a drop from another program's source: one answer, all of it,
        // and the most kept of a picture or file list and of a text (a longer text is refused
        // as too large rather than held in the dock).
        static constexpr std::chrono::milliseconds sourceAnswerBound{5000};
        static constexpr std::chrono::milliseconds dropReadBound{20000};
        static constexpr qint64 maximumDropBytes = 256'000'000;
        static constexpr qint64 maximumDropTextBytes = 10'000'000;
        // Why a drop added nothing, each said with the place it was dropped on.
        enum class Refusal {
            silentSource, // the source never answered
            sourceFailed, // the source said it could not save its file
            emptyAnswer,  // the source answered with nothing (no text, no picture, no bytes)
            tooLarge,     // above the bounds
            nothingSaved, // the source said it saved its file, and none was there
            link,         // a link where the file should be
            notAFile,     // a pipe, a device, a socket or a folder where the file should be
        };
        static QString notice(Refusal why, std::optional<DropZone> zone);
        static Refusal refusalOf(FileKit::ReadStatus status);
        // A promise that saved more than was taken: how many were left out.
        static QString leftOutNotice(int left, int taken, std::optional<DropZone> zone);

        QWidget* host() const { return host_; }
        // True while a drop is read from its source; the dock stays up until it is told.
        bool isReading() const { return reading_; }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override;

    private:
        void track(std::optional<double> x);
        bool isOwnTile(double x) const;
        void entered(QDropEvent& event);
        void moved(QDropEvent& event);
        void exited();
        void dropped(QDropEvent& event);
        // Reads the drop from its source off the main thread, waiting in a nested event loop.
        Platform::DragPasteboard::DropContents readFromSource();
        // Asks the source of a promised file to save it into a folder of this drop's, then
        // reads what it saved off the main thread; the items come after the drop is answered.
        void receivePromise(QDropEvent& event, std::optional<DropZone> zone);
        void take(QDropEvent& event, const QMimeData& data, bool refusedSome,
                  std::optional<DropZone> zone);
        static bool isFromAnotherProgram(const QDropEvent& event);
        void deliver(const QList<KavoDockItem>& items);
        // The app is quitting while the drop waited for its source: it ends unanswered, unsaid.
        void giveUp(QDropEvent& event);
        void refuse(QDropEvent& event, Refusal why);
        void refuse(Refusal why);
        void tell(const QString& notice);
        QPointer<QWidget> host_;
        // Whether the source of the drag now over the view answered (none: not yet known),
        // and which asking the answer belongs to.
        std::optional<bool> sourceAnswered_;
        bool reading_ = false;
        quint64 asking_ = 0;
    };

    std::function<void(bool)> isTargeted;
    std::function<void(const QList<KavoDockItem>&)> onDrop;
    // A drop view on `host` with these callbacks and no zones.
    DropView* attach(QWidget* host) const;
    void update(DropView& view) const;
};

// The two-zone target of the floating dock: the zone under the drag by its x, told each time
// it changes, and the drop with its zone.
struct PanelDropTarget {
    std::function<DropZone(double x)> zoneAt;
    std::function<void(std::optional<DropZone>)> onTargeted;
    std::function<void(DropZone, const QList<KavoDockItem>&)> onDrop;
    KavoDockDropTarget::DropView* attach(QWidget* host) const;
    void update(KavoDockDropTarget::DropView& view) const;
};
