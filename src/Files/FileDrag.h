#pragma once

#include "AppSupport/Installed.h"
#include "Floating/Panels/FloatingToolID.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QDrag;
class QMimeData;

// The drag session a card's drag-out runs: the platform's by default; tests install a
// `ScriptedFileDragSession`. Main thread only.
class FileDragSession : public Installed<FileDragSession> {
public:
    virtual ~FileDragSession() = default;
    // Runs a session offering `actions`; the action the target took (Qt::IgnoreAction for
    // none). Like the platform, the session owns the drag from then on.
    virtual Qt::DropAction exec(QDrag& drag, Qt::DropActions actions);
};

// A session that hands the drag to `runs` and answers what it returns.
class ScriptedFileDragSession final : public FileDragSession {
public:
    explicit ScriptedFileDragSession(std::function<Qt::DropAction(QDrag&, Qt::DropActions)> runs)
        : runs_(std::move(runs))
    {}
    Qt::DropAction exec(QDrag& drag, Qt::DropActions actions) override
    {
        return runs_(drag, actions);
    }

private:
    std::function<Qt::DropAction(QDrag&, Qt::DropActions)> runs_;
};

// Drag-out of files from the cards of the floating panels. Every card registers its file and
// its widget; one application-wide event filter watches the left button, and once the pointer
// has moved 6 points from a press on a registered card inside its tool's own panel it begins a
// drag that offers the file (text/uri-list) for copying only, dropping the click the panel was
// holding back. When the drop was taken somewhere outside the tool's panel, the tool closes if
// its close-after-use switch is on. Main thread only.
namespace FileDrag {

inline constexpr double threshold = 6;
inline constexpr int iconSize = 64;

struct Card {
    FloatingToolID tool = FloatingToolID::desktop;
    QUrl url;
    QPointer<QWidget> view;
};

// The registered card whose view lies under `globalPoint` in `window`, when `window` is the
// panel of that card's tool and the point lies in the panel's hit regions; none otherwise.
std::optional<Card> cardAt(const QWidget* window, const QPointF& globalPoint);
// What a drag of the file offers; the caller owns it.
QMimeData* mimeData(const QUrl& url);
// How many cards are registered (tests).
int registeredCount();
// Whether a press is pending (tests).
bool hasPress();

} // namespace FileDrag

// `FileDragModifier`: makes a card widget a drag-out source of `url` inside the panel of `tool`,
// for as long as the widget lives. Setting another URL keeps the registration.
class FileDragModifier final : public QObject {
    Q_OBJECT
public:
    FileDragModifier(QWidget* view, QUrl url, FloatingToolID tool);
    ~FileDragModifier() override;

    void setUrl(QUrl url);
    const QUrl& url() const { return url_; }

private:
    void publish();
    QWidget* view_;
    QUrl url_;
    FloatingToolID tool_;
};
