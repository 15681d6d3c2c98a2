// The Kavo Dock's selection suite, run inside the Kavo Dock suite on its four held cards: clicks
// and modifier clicks, the rubber band and dragging the selection out. Events go through the
// dock panel's own window, as the window system would hand them in; copies land on a private
// pasteboard, never the user's clipboard. It leaves the dock holding the same four cards.

#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingHitRegions.h"
#include "Floating/Panels/FloatingPanel.h"
#include "KavoDock/DraggableTile.h"
#include "KavoDock/FloatingKavoDock.h"
#include "KavoDock/KavoDockDrag.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoShareModel.h"
#include "Platform/PanelWindows.h"
#include "Platform/Pasteboard.h"
#include "Platform/Platform.h"
#include "Platform/Screens.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/SuiteConditions.h"
#include "SelfCheck/Suites/Suites.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSet>
#include <QUuid>
#include <QWindow>

namespace FloatingCalculatorSelfTest {

namespace {

using Platform::ScreenPoint;
using Platform::ScreenRect;

class SelectionRun {
public:
    SelectionRun(FloatingKavoDock& dock, const QList<KavoDockItem>& held) : dock_(dock), held_(held)
    {}

    FloatingKavoDock& dock() const { return dock_; }

    void rebuildTiles()
    {
        tiles_.clear();
        for (const KavoDockItem& item : held_)
            tiles_.append(DragTileRegistry::view(item.id));
    }
    QWidget* tile(int n) const { return n < tiles_.size() ? tiles_[n].data() : nullptr; }
    bool everyTile() const
    {
        return std::all_of(tiles_.begin(), tiles_.end(), [](const auto& t) { return !t.isNull(); });
    }

    // Card n's frame on screen. While a refilled row's old cards fade out they stay recorded
    // under the same names, so the frame is the one around the card's own live view.
    std::optional<ScreenRect> cardFrame(int n) const
    {
        const QString name = QStringLiteral("dock.card.%1").arg(n);
        const FloatingPanel* panel = dock_.panel();
        const QWidget* view = tile(n);
        if (!panel || !view || !view->isVisible())
            return dockFrame(name);
        const QPointF mid = view->mapTo(panel, QPointF(view->rect().center()));
        const ScreenRect window = panel->frame();
        for (const QRectF& r : FloatingTestFrames::frames(name))
            if (r.contains(mid))
                return ScreenRect{window.x + r.x(), window.maxY() - r.bottom(), r.width(),
                                  r.height()};
        return std::nullopt;
    }
    std::optional<ScreenPoint> centre(int n) const
    {
        const auto frame = cardFrame(n);
        return frame ? std::optional(ScreenPoint{frame->midX(), frame->midY()}) : std::nullopt;
    }

    // One mouse event through the panel's window at a screen point.
    void send(QEvent::Type type, ScreenPoint at, Qt::KeyboardModifiers modifiers = {}) const
    {
        FloatingPanel* panel = dock_.panel();
        QWindow* window = panel ? panel->windowHandle() : nullptr;
        if (!window)
            return;
        const ScreenRect frame = panel->frame();
        const QPointF local(at.x - frame.x, panel->height() - (at.y - frame.y));
        const QPointF global =
            Platform::ScreenSpace::toQt(at, Platform::screens().primaryQtGeometry());
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, local, local, global, button, held, modifiers);
        QCoreApplication::sendEvent(window, &event);
    }
    // A click on a card: nothing without its tile or its frame.
    void click(int n, Qt::KeyboardModifiers modifiers = {}) const
    {
        press(n, modifiers);
        release(n, modifiers);
        // A panel that was not key holds the click that makes it key back and replays it a
        // moment later; the next click must come after it, as a person's would.
        if (const FloatingPanel* panel = dock_.panel())
            waitUntil(1000,
                      [panel] { return !panel->hasDeferredClick() && !panel->isReplayingClick(); });
    }
    void press(int n, Qt::KeyboardModifiers modifiers = {}) const
    {
        if (const auto c = centre(n); c && tile(n))
            send(QEvent::MouseButtonPress, *c, modifiers);
    }
    void release(int n, Qt::KeyboardModifiers modifiers = {}) const
    {
        if (const auto c = centre(n); c && tile(n))
            send(QEvent::MouseButtonRelease, *c, modifiers);
    }
    // A press that wobbles 4 pt, under the 6 pt at which a drag starts, and lets go.
    void wobble(int n) const
    {
        const auto c = centre(n);
        if (!c || !tile(n))
            return;
        send(QEvent::MouseButtonPress, *c);
        send(QEvent::MouseMove, {c->x + 4, c->y});
        send(QEvent::MouseButtonRelease, *c);
    }

    // A key press handed to the dock panel once it has the keyboard (Ctrl stands for Command).
    void key(int code, Qt::KeyboardModifiers modifiers = {}) const
    {
        FloatingPanel* panel = dock_.panel();
        if (!panel)
            return;
        ensureKey(*panel);
        QKeyEvent event(QEvent::KeyPress, code, modifiers);
        panel->sendEvent(&event);
    }
    // The user moves on to another window: a small window of ours takes the keyboard for a
    // moment, then goes, leaving it to nobody.
    void resignKey() const
    {
        FloatingPanel* panel = dock_.panel();
        if (!panel || !panel->isKey())
            return;
        QWidget away(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        away.setGeometry(0, 0, 2, 2);
        Platform::panelWindows().prepareKeyPanel(&away);
        away.show();
        Platform::panelWindows().requestKey(&away, true);
        waitUntil(1000, [panel] { return !panel->isKey(); });
        away.hide();
    }
    void refill()
    {
        if (KavoDockModel* model = dock_.model())
            model->clear();
        dock_.add(held_);
        dock_.show();
        settle(800);
        // The cards are made anew: the next clicks need their views and frames.
        waitUntil(3000, [this] {
            rebuildTiles();
            for (int n = 0; n < held_.size(); ++n)
                if (!centre(n))
                    return false;
            return everyTile();
        });
    }

    bool selected(std::initializer_list<int> cards) const
    {
        QSet<QUuid> ids;
        for (const int n : cards)
            ids.insert(held_[n].id);
        return dock_.state().selection() == ids;
    }
    QString names() const
    {
        QStringList found;
        for (int n = 0; n < held_.size(); ++n)
            if (dock_.state().selection().contains(held_[n].id))
                found.append(QString::number(n));
        return found.join(u',');
    }
    QList<QUuid> order() const { return dock_.allIDs(); }
    QList<QUuid> ids(std::initializer_list<int> cards) const
    {
        QList<QUuid> list;
        for (const int n : cards)
            list.append(held_[n].id);
        return list;
    }
    QList<QUuid> heldIDs() const
    {
        QList<QUuid> list;
        for (const KavoDockItem& item : held_)
            list.append(item.id);
        return list;
    }
    QString titles() const
    {
        QStringList list;
        if (const KavoDockModel* model = dock_.model())
            for (const KavoDockItem& item : model->items())
                list.append(item.displayName());
        return list.join(QStringLiteral(", "));
    }
    const KavoDockItem& card(int n) const { return held_[n]; }

private:
    FloatingKavoDock& dock_;
    QList<KavoDockItem> held_;
    QList<QPointer<QWidget>> tiles_;
};

void clicks(const SelectionRun& run, Platform::PasteboardBoard& board, qint64 baseline)
{
    FloatingKavoDock& dock = run.dock();
    FloatingPanel* panel = dock.panel();
    const auto names = [&run] { return run.names(); };
    run.resignKey();
    run.click(1);
    settle(200);
    check(run.selected({1}), QStringLiteral("a click selects just that item"), names);
    check(board.changeCount() == baseline,
          QStringLiteral("\u2026and copies nothing (Kavo Dock isn't a clipboard)"));
    waitUntil(3000, [panel] { return panel && panel->isKey(); });
    check(panel && panel->isKey(), QStringLiteral("a click gives Kavo Dock the keyboard"));
    run.wobble(2);
    settle(300);
    check(run.selected({2}) && !DragTileRegistry::dragInProgress && run.order() == run.heldIDs(),
          QStringLiteral("a press that wobbles a few points and lets go just selects \u2014 no "
                         "drag, nothing added"),
          names);
    run.click(3, Qt::ControlModifier);
    settle(200);
    check(run.selected({2, 3}), QStringLiteral("Command-click adds an item"), names);
    run.click(2, Qt::ControlModifier);
    settle(200);
    check(run.selected({3}), QStringLiteral("Command-click on a selected item removes it"), names);
    run.click(0);
    run.click(2, Qt::ShiftModifier);
    settle(200);
    check(run.selected({0, 1, 2}),
          QStringLiteral("Shift-click selects the continuous run from the first click"), names);
    run.click(1, Qt::ShiftModifier);
    settle(200);
    check(run.selected({0, 1}), QStringLiteral("another Shift-click re-ranges from the same start"),
          names);
    run.click(3, Qt::ControlModifier | Qt::ShiftModifier);
    settle(200);
    check(run.selected({0, 1, 2, 3}), QStringLiteral("Command-Shift-click adds a run"), names);
    run.press(2);
    settle(100);
    check(run.selected({0, 1, 2, 3}),
          QStringLiteral("pressing a selected item keeps the selection, ready to drag it all"),
          names);
    run.release(2);
    settle(200);
    check(run.selected({2}),
          QStringLiteral("\u2026and releasing without dragging selects just that one"), names);
    check(board.changeCount() == baseline, QStringLiteral("no click copied anything"));
}

// Returns false when the suite stops here (the surface or card frames are missing).
bool backgroundAndDeleteKeys(SelectionRun& run, const QList<QUrl>& files)
{
    FloatingKavoDock& dock = run.dock();
    FloatingPanel* panel = dock.panel();
    const auto names = [&run] { return run.names(); };
    const auto s = dockFrame(QStringLiteral("dock.surface"));
    const auto c0 = run.cardFrame(0);
    const auto c1 = run.cardFrame(1);
    if (!s || !c0 || !c1 || !panel) {
        check(false, QStringLiteral("the background surface and card frames"));
        return false;
    }
    const auto inside = [](const ScreenRect& outer, const ScreenRect& inner) {
        return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() &&
               inner.minY() >= outer.minY() && inner.maxY() <= outer.maxY();
    };
    check(inside(*s, *c0) && inside(*s, *c1) && 2 * c0->width < s->width,
          QStringLiteral("a surface lies behind the whole card collection"));
    const ScreenPoint gap{(c0->maxX() + c1->minX()) / 2, c0->midY()};
    const ScreenPoint margin{c0->minX() - 5, c0->midY()};
    const ScreenPoint top{s->midX(), s->maxY() - 3};
    const auto takes = [panel](ScreenPoint p) {
        const ScreenRect f = panel->frame();
        return panel->regions().contains(QPointF(p.x - f.x, f.maxY() - p.y));
    };
    check(takes(gap) && takes(margin) && takes(top),
          QStringLiteral("the gaps between cards and the surface's margin take the mouse (nothing "
                         "falls through to windows beneath)"));
    run.send(QEvent::MouseButtonPress, gap);
    run.send(QEvent::MouseButtonRelease, gap);
    settle(300);
    check(dock.state().selection().isEmpty(),
          QStringLiteral("clicking the background clears the selection"), names);
    run.resignKey();
    run.send(QEvent::MouseButtonPress, margin);
    run.send(QEvent::MouseButtonRelease, margin);
    waitUntil(3000, [panel] { return panel->isKey(); });
    check(panel->isKey(), QStringLiteral("clicking the background gives Kavo Dock the keyboard"),
          [] { return windowDiagnostics(); });
    run.key(Qt::Key_A, Qt::ControlModifier);
    const auto all = [&run] {
        const QList<QUuid> order = run.order();
        return run.dock().state().selection() == QSet<QUuid>(order.begin(), order.end());
    };
    waitUntil(3000, all);
    check(all(), QStringLiteral("Command-A selects every card"), names);

    dock.clearSelection();
    run.key(Qt::Key_Backspace);
    settle(300);
    check(run.order() == run.heldIDs(),
          QStringLiteral("Delete with nothing selected removes nothing"));
    run.click(0);
    run.click(2, Qt::ControlModifier);
    settle(200);
    run.key(Qt::Key_Backspace, Qt::ShiftModifier);
    settle(300);
    check(run.order().size() == run.heldIDs().size(),
          QStringLiteral("Shift-Delete isn't a delete"));
    run.key(Qt::Key_Backspace);
    settle(500);
    check(run.order() == run.ids({1, 3}) && dock.state().selection().isEmpty(),
          QStringLiteral("Delete removes every selected card, nothing else"),
          [&run] { return run.titles(); });
    check(std::all_of(files.begin(), files.end(),
                      [](const QUrl& url) { return QFileInfo::exists(url.toLocalFile()); }),
          QStringLiteral("\u2026and never the original files"));
    run.refill();
    run.rebuildTiles();
    run.click(1);
    run.click(3, Qt::ControlModifier);
    settle(200);
    run.key(Qt::Key_Backspace, Qt::ControlModifier);
    settle(500);
    check(run.order() == run.ids({0, 2}),
          QStringLiteral("Command-Delete removes the selection, as in Finder"),
          [&run] { return run.titles(); });
    run.refill();
    run.rebuildTiles();
    run.click(2);
    settle(200);
    run.key(Qt::Key_Delete);
    settle(500);
    check(run.order() == run.ids({0, 1, 3}), QStringLiteral("Forward Delete removes it too"));
    run.refill();
    run.rebuildTiles();
    run.click(0);
    run.click(1, Qt::ControlModifier);
    settle(200);
    dock.removeFromMenu(run.card(1));
    settle(500);
    check(run.order() == run.ids({2, 3}),
          QStringLiteral("Remove on a selected card's menu removes the whole selection"));
    dock.removeFromMenu(run.card(3));
    settle(500);
    check(run.order() == run.ids({2}),
          QStringLiteral("\u2026and on an unselected card, just that card"));
    run.refill();
    return true;
}

void undoAndRedo(SelectionRun& run)
{
    FloatingKavoDock& dock = run.dock();
    const auto names = [&run] { return run.names(); };
    const auto shown = [&dock] { return dock.panel() && dock.panel()->isVisible(); };
    const QList<QUuid> four = run.heldIDs();
    run.rebuildTiles();
    dock.clearSelection();
    dock.clearUndoHistoryForTesting();
    run.click(0);
    run.click(2, Qt::ControlModifier);
    settle(200);
    waitUntil(2000, [&run] { return run.selected({0, 2}); });
    run.key(Qt::Key_Backspace);
    settle(400);
    check(run.order() == run.ids({1, 3}), QStringLiteral("fixture: two cards deleted"),
          [&run] { return run.titles() + QStringLiteral(" selected ") + run.names(); });
    run.key(Qt::Key_Z, Qt::ControlModifier);
    settle(500);
    check(run.order() == four, QStringLiteral("Command-Z puts them back where they were"),
          [&run] { return run.titles(); });
    check(run.selected({0, 2}), QStringLiteral("\u2026selected"), names);
    run.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    settle(400);
    check(run.order() == run.ids({1, 3}), QStringLiteral("Shift-Command-Z removes them again"));
    run.key(Qt::Key_Z, Qt::ControlModifier);
    settle(500);
    check(run.order() == four, QStringLiteral("\u2026and Command-Z restores them once more"));
    dock.clearSelection();
    dock.removeFromMenu(run.card(1));
    dock.removeUndoably({run.card(3)});
    settle(400);
    check(run.order() == run.ids({0, 2}),
          QStringLiteral("fixture: removed with the menu and the \u00d7 button"));
    run.key(Qt::Key_Z, Qt::ControlModifier);
    settle(400);
    check(run.order() == run.ids({0, 2, 3}),
          QStringLiteral("undo goes back one removal at a time (the \u00d7 first)"));
    run.key(Qt::Key_Z, Qt::ControlModifier);
    settle(400);
    check(run.order() == four, QStringLiteral("\u2026then the menu's Remove"));
    const bool undone = dock.undoRemoval();
    check(!undone && run.order() == four,
          QStringLiteral("with nothing left to undo, nothing changes"));
    dock.clearSelection();
    dock.groupDraggingItems(run.card(1));
    dock.dragOutEnded(run.card(1), true);
    settle(400);
    run.key(Qt::Key_Z, Qt::ControlModifier);
    settle(400);
    check(run.order() == four,
          QStringLiteral("a completed drag out can be undone (the entry comes back; the dropped "
                         "copy stays)"));
    run.key(Qt::Key_A, Qt::ControlModifier);
    run.key(Qt::Key_Backspace);
    settle(600);
    check(run.order().isEmpty() && shown(),
          QStringLiteral("deleting every card leaves Kavo Dock up while it has the keyboard"));
    run.key(Qt::Key_Z, Qt::ControlModifier);
    settle(600);
    check(run.order() == four && shown(),
          QStringLiteral("\u2026so Command-Z brings them all back"));
    run.key(Qt::Key_A, Qt::ControlModifier);
    run.key(Qt::Key_Backspace);
    settle(400);
    run.resignKey();
    settle(600);
    check(!shown(), QStringLiteral("emptied, it goes once you move on"));
    dock.undoRemoval();
    settle(800);
    check(run.order() == four && shown(),
          QStringLiteral("an undo after that reopens it with everything back"));
    if (const auto c = run.centre(0); c && dock.panel() && dock.panel()->contentView()) {
        const ScreenRect f = dock.panel()->frame();
        const QPointF inPanel(c->x - f.x, f.maxY() - c->y);
        QWidget* content = dock.panel()->contentView();
        check(!dock.isBackground(content->mapFrom(dock.panel(), inPanel.toPoint())),
              QStringLiteral("shown again, a card is still a card (not background)"));
    }
    run.rebuildTiles();
    dock.clearSelection();
    dock.clearUndoHistoryForTesting();
    if (FloatingPanel* panel = dock.panel()) {
        ensureKey(*panel);
        waitForStableFrame(*panel, 2000);
    }
    const auto visible = Platform::screens().screenContaining(
        dock.compositionFrame()
            ? ScreenPoint{dock.compositionFrame()->midX(), dock.compositionFrame()->midY()}
            : ScreenPoint{});
    if (const auto c = dock.compositionFrame(); c && visible && shown())
        check(c->maxX() <= visible->visibleFrame.maxX() + 0.5 &&
                  c->minX() >= visible->visibleFrame.minX() - 0.5,
              QStringLiteral("after all those changes Kavo Dock is still wholly on screen"), [&] {
                  return text(std::optional(*c)) + QStringLiteral(" in ") +
                         text(std::optional(visible->visibleFrame));
              });
}

// Returns false when the suite ended early (card 2 has no tile).
bool bandAndDragOut(SelectionRun& run, Platform::PasteboardBoard& board, qint64 baseline,
                    const QList<QUrl>& files)
{
    FloatingKavoDock& dock = run.dock();
    const auto names = [&run] { return run.names(); };
    const auto f0 = run.cardFrame(0);
    const auto f2 = run.cardFrame(2);
    if (!f0 || !f2) {
        check(false, QStringLiteral("card frames for the rubber band"));
    } else {
        const auto surface = dockFrame(QStringLiteral("dock.surface"));
        const double top = surface ? surface->maxY() : f0->maxY() + 10;
        const ScreenPoint start{f0->minX() + 6, (top + f0->maxY()) / 2};
        const ScreenPoint end{f2->midX(), f0->midY()};
        run.send(QEvent::MouseButtonPress, start);
        for (int i = 1; i <= 6; ++i)
            run.send(QEvent::MouseMove,
                     {start.x + (end.x - start.x) * i / 6, start.y + (end.y - start.y) * i / 6});
        waitUntil(3000, [&] { return dock.state().band() && run.selected({0, 1, 2}); });
        check(dock.state().band().has_value(),
              QStringLiteral("dragging on the background draws a rubber band"), [&] {
                  return QStringLiteral("from (%1, %2) card0 %3 surface %4 %5")
                      .arg(start.x)
                      .arg(start.y)
                      .arg(text(f0), surface ? text(surface) : QStringLiteral("-"),
                           dock.sizingDiagnostics());
              });
        check(run.selected({0, 1, 2}), QStringLiteral("\u2026selecting the cards it touches"),
              names);
        run.send(QEvent::MouseButtonRelease, end);
        settle(200);
        check(!dock.state().band() && run.selected({0, 1, 2}),
              QStringLiteral("letting go keeps that selection"), names);
        run.click(0);
        const auto f3 = run.cardFrame(3);
        const double x = f3 ? f3->maxX() : f2->midX();
        run.send(QEvent::MouseButtonPress, {x + 5, f0->minY() + 10}, Qt::ControlModifier);
        run.send(QEvent::MouseMove, end, Qt::ControlModifier);
        run.send(QEvent::MouseButtonRelease, end, Qt::ControlModifier);
        settle(200);
        check(run.selected({0, 2, 3}), QStringLiteral("a Command-drag band adds to the selection"),
              names);
    }
    check(board.changeCount() == baseline && run.order() == run.heldIDs(),
          QStringLiteral("nothing copied, nothing added throughout"));

    auto* tile2 = qobject_cast<DragSourceContainerView*>(run.tile(2));
    if (!tile2)
        return false;
    run.click(0);
    run.click(2, Qt::ControlModifier);
    settle(200);
    dock.groupDraggingItems(run.card(2));
    const QList<DraggingItem> items =
        tile2->makeGroupItems ? tile2->makeGroupItems(tile2) : QList<DraggingItem>();
    check(items.size() == 2,
          QStringLiteral(
              "dragging a selected item drags the whole selection: one dragging item per item"),
          [&items] { return QStringLiteral("items: %1").arg(items.size()); });
    const auto ownWriter = KavoDockPasteboard::writer(run.card(0));
    check(!items.isEmpty() && ownWriter && !ownWriter->urls.isEmpty() &&
              items.first().writer.urls == ownWriter->urls &&
              QFileInfo::exists(items.first().writer.urls.first().toLocalFile()),
          QStringLiteral("\u2026each its own file, in Kavo Dock's order (not one combined file)"),
          [&items] {
              QStringList writers;
              for (const DraggingItem& item : items) {
                  QStringList urls;
                  for (const QUrl& url : item.writer.urls)
                      urls.append(url.toString());
                  writers.append(item.writer.text.value_or(urls.join(u' ')));
              }
              return writers.join(QStringLiteral(" | "));
          });
    check(!items.isEmpty() && std::all_of(items.begin(), items.end(),
                                          [](const DraggingItem& item) {
                                              return !item.image.isNull() &&
                                                     item.image.deviceIndependentSize().width() >
                                                         10;
                                          }),
          QStringLiteral("\u2026each pictured by its own card"));
    dock.dragOutEnded(run.card(2), false);
    settle(400);
    check(run.order() == run.heldIDs(),
          QStringLiteral("a cancelled, unaccepted or Option drag of the group removes nothing"));
    dock.groupDraggingItems(run.card(2));
    dock.dragOutEnded(run.card(2), true);
    settle(500);
    check(run.order() == run.ids({1, 3}),
          QStringLiteral("an accepted drop removes every item it carried, nothing else"),
          [&run] { return run.titles(); });
    check(std::all_of(files.begin(), files.end(),
                      [](const QUrl& url) { return QFileInfo::exists(url.toLocalFile()); }),
          QStringLiteral("the original files stay where they are"));
    check(dock.state().selection().isEmpty(), QStringLiteral("removed items leave the selection"));
    run.click(1);
    settle(200);
    // An unselected card drags by its own single-item drag: no group is recorded for it.
    const QList<KavoDockItem> group = dock.groupDraggingItems(run.card(3));
    const QList<KavoDockItem> alone = dock.dragGroup(run.card(3));
    check(group.size() < 2 && alone.size() == 1 && alone.first().id == run.card(3).id,
          QStringLiteral("dragging an unselected item drags just it (the single-item drag)"));
    dock.dragOutEnded(run.card(3), true);
    settle(400);
    check(run.order() == run.ids({1}), QStringLiteral("\u2026and an accepted drop removes just it"),
          [&run] { return run.titles(); });
    DragTileRegistry::dragInProgress = true;
    const bool wasActive = dock.state().dragActive();
    dock.dragStarted();
    settle(200);
    check(dock.state().dragActive() == wasActive,
          QStringLiteral("a card's own drag doesn't raise Kavo Dock as a drop target for itself"));
    DragTileRegistry::dragInProgress = false;
    if (KavoDockModel* model = dock.model())
        model->clear();
    return true;
}

} // namespace

void kavoDockSelectionChecks(const QList<KavoDockItem>& held, const QList<QUrl>& files)
{
    FloatingKavoDock& dock = FloatingKavoDock::shared();
    if (held.size() < 4 || !dock.panel() || !dock.panel()->contentView()) {
        check(false, QStringLiteral("selection fixture: four items in an open Kavo Dock"));
        return;
    }
    SelectionRun run(dock, held);
    dock.clearSelection();
    Platform::PasteboardBoard& board = Platform::pasteboard().named(
        QStringLiteral("TolvaneSelfTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    KavoDockBoard::install(std::make_shared<FixedKavoDockBoard>(board));
    const qint64 baseline = board.changeCount();
    // The user's clipboard is back, and the private one emptied, however the suite ends.
    const auto restorePasteboard = [&board] {
        KavoDockBoard::install(nullptr);
        board.clearContents();
    };
    run.rebuildTiles();
    check(run.everyTile(), QStringLiteral("every card's tile is on screen"));
    clicks(run, board, baseline);
    if (!backgroundAndDeleteKeys(run, files)) {
        restorePasteboard();
        return;
    }
    undoAndRedo(run);
    if (!bandAndDragOut(run, board, baseline, files)) {
        restorePasteboard();
        return;
    }
    dock.add(held);
    dock.show();
    settle(800);
    dock.clearSelection();
    dock.clearUndoHistoryForTesting();
    run.resignKey();
    check(run.order() == run.heldIDs(), QStringLiteral("fixture restored"));
    restorePasteboard();
}

} // namespace FloatingCalculatorSelfTest
