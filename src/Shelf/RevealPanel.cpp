#include "Shelf/RevealPanel.h"

#include "Floating/Look/LookHelpers.h"
#include "Platform/PanelWindows.h"
#include "Platform/PlainToolTip.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"
#include "Shelf/OrganizerModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace {

// A borderless button showing one item's icon.
class HiddenItemButton final : public QToolButton {
public:
    HiddenItemButton(const DiscoveredItem& info, QWidget* parent) : QToolButton(parent)
    {
        setAutoRaise(true);
        setFocusPolicy(Qt::NoFocus);
        const int side = HiddenShelfView::iconSide;
        setIconSize(QSize(side, side));
        setFixedSize(side + 2 * HiddenShelfView::buttonPadding,
                     side + 2 * HiddenShelfView::buttonPadding);
        // Another program's name, shown as plain text.
        setToolTip(Platform::plainToolTip(info.appName));
        setAccessibleName(info.appName);
        if (!info.icon.isNull()) {
            setIcon(QIcon(QPixmap::fromImage(info.icon)));
        } else {
            const QString symbol =
                info.symbol.isEmpty() ? QStringLiteral("app.dashed") : info.symbol;
            setIcon(QIcon(Platform::symbolPixmap(symbol, QSize(side, side),
                                                 palette().color(QPalette::ButtonText),
                                                 devicePixelRatioF())));
        }
    }
};

} // namespace

HiddenShelfView::HiddenShelfView(OrganizerModel& model, QWidget* parent)
    : QWidget(parent), model_(model)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(spacing, 0, spacing, 0);
    row->setSpacing(spacing);
    connect(&model_, &OrganizerModel::assignmentsChanged, this, &HiddenShelfView::rebuild);
    connect(&model_, &OrganizerModel::discoveredChanged, this, &HiddenShelfView::rebuild);
    rebuild();
}

void HiddenShelfView::rebuild()
{
    auto* row = layout();
    LookHelpers::empty(row, LookHelpers::Removal::later);
    ids_.clear();
    buttons_.clear();
    for (const auto& item : model_.items(Tier::hidden)) {
        const auto info = model_.displayInfo(item.itemID);
        if (!info)
            continue;
        auto* button = new HiddenItemButton(*info, this);
        const MenuBarItemID id = item.itemID;
        connect(button, &QAbstractButton::clicked, this, [this, id] {
            model_.activate(id);
            if (onOpened)
                onOpened();
        });
        row->addWidget(button);
        ids_.append(id);
        buttons_.append(button);
    }
    if (ids_.isEmpty()) {
        auto* note = new QLabel(QStringLiteral("Nothing hidden"), this);
        note->setContentsMargins(emptyPadding, emptyPadding, emptyPadding, emptyPadding);
        note->setForegroundRole(QPalette::PlaceholderText);
        note->setObjectName(QStringLiteral("nothingHidden"));
        row->addWidget(note);
    }
    adjustSize();
    emit rebuilt();
}

RevealPanel::RevealPanel(HiddenShelfView* content)
    : ListPanel(QSize(initialWidth, 1), content), view_(content)
{
    setWindowTitle(QStringLiteral("Shelf"));
    setAccessibleName(QStringLiteral("Shelf"));
    Platform::panelWindows().setLevel(this, panelLevel);
    connect(this, &ListPanel::orderedOut, this, [this] {
        if (onResignKey)
            onResignKey();
    });
    connect(view_, &HiddenShelfView::rebuilt, this, &RevealPanel::fitContent);
    fitContent();
}

void RevealPanel::fitContent()
{
    const QSize wanted = view_->sizeHint().expandedTo(QSize(1, 1));
    if (wanted == size())
        return;
    // Grows and shrinks about its right edge, which lines up with the Shelf's icon.
    const QRect before = geometry();
    resize(wanted);
    if (isVisible())
        move(before.right() + 1 - wanted.width(), before.y());
}

void RevealPanel::present()
{
    show();
    auto& panels = Platform::panelWindows();
    panels.orderFront(this);
    panels.requestKey(this, true);
}
