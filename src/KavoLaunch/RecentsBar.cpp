#include "KavoLaunch/RecentsBar.h"

#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Pieces/CollectionCapsule.h"
#include "KavoLaunch/FloatingLaunchState.h"
#include "KavoLaunch/LaunchBars.h"
#include "KavoLaunch/RecentDocuments.h"

namespace {

LaunchBars::Kinds kindsOf(FloatingLaunchState& state)
{
    FloatingLaunchState* s = &state;
    RecentDocuments* recents = &state.recents();
    return {recents->presentKinds(), [recents](FileCategory kind) { return recents->count(kind); },
            state.shownRecentKind(),
            [s](FileCategory kind) {
                QMetaObject::invokeMethod(
                    s, [s, kind] { s->setRecentKind(kind); }, Qt::QueuedConnection);
            }};
}

} // namespace

RecentsBar::RecentsBar(bool horizontal, FloatingLaunchState& state, QWidget* parent)
    : QWidget(parent), horizontal_(horizontal), state_(state), parts_(this)
{
    LaunchBars::makeLayout(this, horizontal);
    PanelDecoration::testFrame(this, QStringLiteral("launch.recentsbar"));
    connect(&state_, &FloatingLaunchState::changed, this, &RecentsBar::refresh);
    refresh();
}

void RecentsBar::refresh()
{
    const RecentDocuments& recents = state_.recents();
    const LaunchBars::Kinds kinds = kindsOf(state_);
    const QString signature = RecentRanges::rawValue(recents.range()) + QLatin1Char('|') +
                              QString::number(recents.entries().size()) + QLatin1Char('|') +
                              (kinds.shown ? FileCategories::rawValue(*kinds.shown) : QString()) +
                              LaunchBars::signature(kinds);
    if (parts_.show(signature, [this] { return build(); }))
        LaunchBars::fit(this);
}

QList<QWidget*> RecentsBar::build()
{
    RecentDocuments& recents = state_.recents();
    const LaunchBars::Kinds kinds = kindsOf(state_);
    FloatingLaunchState* s = &state_;
    QList<QWidget*> parts;
    parts << new CollectionCapsule(
        QStringLiteral("All"), QStringLiteral("square.stack"), int(recents.entries().size()),
        !kinds.shown, !horizontal_,
        QStringLiteral("All documents opened in the ") +
            RecentRanges::title(recents.range()).toLower(),
        [s] {
            QMetaObject::invokeMethod(
                s, [s] { s->setRecentKind(std::nullopt); }, Qt::QueuedConnection);
        },
        this);
    parts << LaunchBars::capsules(kinds, horizontal_, this);
    return parts;
}
