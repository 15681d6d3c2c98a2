#include "KavoLaunch/FolderBar.h"

#include "Files/FolderIndex.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Pieces/CollectionCapsule.h"
#include "KavoLaunch/LaunchBars.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>

namespace {

LaunchBars::Kinds kindsOf(const FloatingLaunchState::Browse& browse, FloatingLaunchState& state)
{
    FloatingLaunchState* s = &state;
    const auto index = browse.index;
    return {browse.byKind ? state.kinds(browse) : QList<FileCategory>{},
            [index](FileCategory kind) { return index->count(kind); }, state.shownKind(browse),
            [s](FileCategory kind) {
                QMetaObject::invokeMethod(
                    s, [s, kind] { s->setKind(kind); }, Qt::QueuedConnection);
            }};
}

} // namespace

FolderBar::FolderBar(FloatingLaunchState::Browse browse, bool horizontal,
                     FloatingLaunchState& state, QWidget* parent)
    : QWidget(parent), browse_(std::move(browse)), horizontal_(horizontal), state_(state),
      parts_(this)
{
    LaunchBars::makeLayout(this, horizontal);
    PanelDecoration::testFrame(this, QStringLiteral("launch.folderbar"));
    connect(&state_, &FloatingLaunchState::changed, this, &FolderBar::refresh);
    connect(browse_.index.get(), &FolderIndex::changed, this, &FolderBar::refresh);
    refresh();
}

void FolderBar::refresh()
{
    const LaunchBars::Kinds kinds = kindsOf(browse_, state_);
    const QString signature = QString::number(state_.stack().size()) + QLatin1Char('|') +
                              (kinds.shown ? FileCategories::rawValue(*kinds.shown) : QString()) +
                              LaunchBars::signature(kinds);
    if (parts_.show(signature, [this] { return build(); }))
        LaunchBars::fit(this);
}

QList<QWidget*> FolderBar::build()
{
    FloatingLaunchState* s = &state_;
    QList<QWidget*> parts;
    parts << new CollectionCapsule(
        state_.stack().size() > 1 ? QStringLiteral("Back") : QStringLiteral("My Files & Folders"),
        QStringLiteral("chevron.left"), std::nullopt, false, !horizontal_,
        QStringLiteral("Back (⌫)"),
        [s] {
            QMetaObject::invokeMethod(
                s, [s] { s->back(); }, Qt::QueuedConnection);
        },
        this);
    auto* title = new QLabel(this);
    QFont font = PanelDecoration::calloutFont();
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    title->setContentsMargins(12, 0, 12, 0);
    title->setFixedHeight(32);
    title->setTextFormat(Qt::PlainText); // a folder's name is never markup
    const QString name = QFileInfo(browse_.url).fileName();
    const int width = horizontal_ ? 220 : 212;
    title->setText(QFontMetrics(font).elidedText(name, Qt::ElideMiddle, width - 24));
    title->setAlignment(horizontal_ ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    if (horizontal_)
        title->setMaximumWidth(220);
    PanelDecoration::surface(title, {16, 0.35});
    parts << title;
    parts << LaunchBars::capsules(kindsOf(browse_, state_), horizontal_, this);
    return parts;
}
