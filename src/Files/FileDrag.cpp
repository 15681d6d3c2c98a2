#include "Files/FileDrag.h"

#include "Floating/Panels/CloseAfterUse.h"
#include "Floating/Panels/FloatingHitRegions.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/DragPasteboard.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/Screens.h"
#include "Platform/Symbols.h"
#include "Platform/Thumbnails.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMimeDatabase>
#include <QMouseEvent>

#include <map>

Qt::DropAction FileDragSession::exec(QDrag& drag, Qt::DropActions actions)
{
    return Platform::execDrag(drag, actions, Qt::CopyAction);
}

namespace FileDrag {

namespace {

struct Press {
    QPointF global;
    Card card;
};

class Monitor final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

struct State {
    std::map<const FileDragModifier*, Card> cards;
    std::optional<Press> press;
    // The release that ends a drag belongs to the drag, not to the button or card under it.
    bool swallowRelease = false;
    QPointer<Monitor> monitor;
};

State& state()
{
    static State s;
    return s;
}

void installMonitor()
{
    State& s = state();
    if (s.monitor || !qApp)
        return;
    s.monitor = new Monitor(qApp);
    qApp->installEventFilter(s.monitor);
}

QPixmap dragIcon(const QUrl& url)
{
    const QString type =
        QMimeDatabase().mimeTypeForFile(url.toLocalFile(), QMimeDatabase::MatchExtension).name();
    // A drag's picture is fixed when it starts: the type's icon if it has been read, else the
    // drawn one.
    const QIcon themed = Platform::thumbnails().typeIcon(type, nullptr, {});
    if (!themed.isNull())
        return themed.pixmap(QSize(iconSize, iconSize));
    return Platform::symbolPixmap(QStringLiteral("doc"), QSize(iconSize, iconSize), Qt::white);
}

// With "FLOATING_DIAG" a drag tells when it starts, each action the target under the pointer
// takes, and how it ended, so a script knows when a drop would be taken.
void diagnose(const Card& card, const QByteArray& what)
{
    auto& process = Platform::process();
    if (!process.rawEnvironmentValue(QStringLiteral("FLOATING_DIAG")))
        return;
    process.writeStandardError("FLOATDIAG " + FloatingToolIDs::rawValue(card.tool).toUtf8() +
                               ".drag " + what + '\n');
}

QByteArray actionName(Qt::DropAction action)
{
    return action == Qt::CopyAction ? "copy" : action == Qt::IgnoreAction ? "none" : "other";
}

// Begins the drag of `card`; the press that led to it is over.
void begin(const Card& card, QWidget* window)
{
    if (auto* panel = qobject_cast<FloatingPanel*>(window))
        panel->discardDeferredClick();
    QMimeData* mime = mimeData(card.url);
    // The drag outlives `exec`: another program asks for the dropped data only after the drop,
    // and the platform deletes the drag once that program says it is done (or gave up). The
    // panel, which lives as long as the tool, holds it meanwhile; a card may go before that.
    auto* drag = new QDrag(window);
    drag->setMimeData(mime);
    drag->setPixmap(dragIcon(card.url));
    drag->setHotSpot(QPoint(iconSize / 2, iconSize / 2));
    // Files leave the cards only as copies, in this app as in any other.
    const Qt::DropActions offered = Qt::CopyAction;
    QObject::connect(drag, &QDrag::actionChanged, drag, [card](Qt::DropAction action) {
        diagnose(card, "action=" + actionName(action));
    });
    diagnose(card, "started " + card.url.toEncoded());
    const Qt::DropAction action = FileDragSession::current().exec(*drag, offered);
    diagnose(card, "ended action=" + actionName(action));
    CloseAfterUse::dragEnded(card.tool, action == Qt::CopyAction,
                             Platform::screens().pointerLocation());
}

bool handle(QObject* watched, QEvent* event)
{
    State& s = state();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (mouse->button() != Qt::LeftButton || !widget)
            return false;
        s.swallowRelease = false;
        // The same press reaches each widget up the chain; finding the card again is harmless.
        const auto card = cardAt(widget->window(), mouse->globalPosition());
        s.press = card ? std::optional<Press>(Press{mouse->globalPosition(), *card}) : std::nullopt;
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!s.press || !(mouse->buttons() & Qt::LeftButton))
            return false;
        const QPointF delta = mouse->globalPosition() - s.press->global;
        if (delta.x() * delta.x() + delta.y() * delta.y() < threshold * threshold)
            return false;
        const Card card = s.press->card;
        s.press.reset();
        QWidget* window = card.view ? card.view->window() : nullptr;
        if (!window)
            return false;
        s.swallowRelease = true;
        begin(card, window);
        return true;
    }
    case QEvent::MouseButtonRelease:
        s.press.reset();
        if (s.swallowRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            s.swallowRelease = false;
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool Monitor::eventFilter(QObject* watched, QEvent* event)
{
    return handle(watched, event);
}

} // namespace

QMimeData* mimeData(const QUrl& url)
{
    auto* mime = new QMimeData;
    mime->setUrls({url});
    return mime;
}

std::optional<Card> cardAt(const QWidget* window, const QPointF& globalPoint)
{
    auto* panel = qobject_cast<const FloatingPanel*>(window);
    if (!panel || !panel->contentView())
        return std::nullopt;
    const QPointF local = panel->contentView()->mapFromGlobal(globalPoint);
    if (!panel->regions().contains(local))
        return std::nullopt;
    for (const auto& [modifier, card] : state().cards) {
        if (!card.view || !card.view->isVisible() || card.view->window() != window)
            continue;
        if (FloatingTools::host(card.tool).panel() != panel)
            continue;
        const QPointF inCard = card.view->mapFromGlobal(globalPoint);
        if (QRectF(card.view->rect()).contains(inCard))
            return card;
    }
    return std::nullopt;
}

int registeredCount()
{
    return static_cast<int>(state().cards.size());
}

bool hasPress()
{
    return state().press.has_value();
}

} // namespace FileDrag

FileDragModifier::FileDragModifier(QWidget* view, QUrl url, FloatingToolID tool)
    : QObject(view), view_(view), url_(std::move(url)), tool_(tool)
{
    publish();
}

FileDragModifier::~FileDragModifier()
{
    FileDrag::state().cards.erase(this);
}

void FileDragModifier::setUrl(QUrl url)
{
    url_ = std::move(url);
    publish();
}

void FileDragModifier::publish()
{
    FileDrag::state().cards[this] = FileDrag::Card{tool_, url_, QPointer<QWidget>(view_)};
    FileDrag::installMonitor();
}
