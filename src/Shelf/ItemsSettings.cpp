#include "Shelf/ItemsSettings.h"

#include "Floating/Look/LookHelpers.h"
#include "Platform/MenuBarItems.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"
#include "Platform/System.h"
#include "Shelf/OrganizerModel.h"
#include "Shelf/ShelfPermissions.h"
#include "Shelf/TierGrid.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using LookHelpers::plainLabel;

namespace {

// A notice's symbol in a colour of its palette, drawn again whenever the palette changes: the
// page is built before it joins the settings window, whose palette follows the desktop's
// appearance, so a symbol drawn once would keep the light look's colour in the dark.
class NoticeSymbol final : public QLabel {
public:
    NoticeSymbol(QString symbol, QSize size, QPalette::ColorRole role, QWidget* parent)
        : QLabel(parent), symbol_(std::move(symbol)), size_(size), role_(role)
    {
        redraw();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::PaletteChange)
            redraw();
    }

private:
    void redraw()
    {
        const QColor colour = palette().color(role_);
        if (colour == drawn_)
            return;
        drawn_ = colour;
        setPixmap(Platform::symbolPixmap(symbol_, size_, colour));
    }
    QString symbol_;
    QSize size_;
    QPalette::ColorRole role_;
    QColor drawn_;
};

QWidget* unavailable(const QString& title, const QString& symbol, const QString& description,
                     QWidget* parent)
{
    auto* box = new QWidget(parent);
    // The labels take the whole width and centre their text; a layout that centred the labels
    // themselves would give them their narrow hint and cut a wrapped line off.
    auto* layout = new QVBoxLayout(box);
    auto* image = new NoticeSymbol(symbol, QSize(32, 32), QPalette::WindowText, box);
    image->setAlignment(Qt::AlignHCenter);
    auto* heading = plainLabel(title, box);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignHCenter);
    auto* text = plainLabel(description, box);
    text->setAlignment(Qt::AlignHCenter);
    layout->addWidget(image);
    layout->addWidget(heading);
    layout->addWidget(text);
    box->setObjectName(title);
    return box;
}

QWidget* banner(const QString& text,
                const QList<std::pair<QString, std::function<void()>>>& buttons, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* row = new QHBoxLayout();
    auto* icon = new NoticeSymbol(QStringLiteral("exclamationmark.triangle"), QSize(16, 16),
                                  QPalette::PlaceholderText, box);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(plainLabel(text, box), 1);
    layout->addLayout(row);
    if (!buttons.isEmpty()) {
        auto* actions = new QHBoxLayout();
        for (const auto& [title, action] : buttons) {
            auto* button = new QPushButton(title, box);
            QObject::connect(button, &QPushButton::clicked, box, action);
            actions->addWidget(button);
        }
        actions->addStretch();
        layout->addLayout(actions);
    }
    box->setObjectName(QStringLiteral("banner"));
    return box;
}

} // namespace

ItemsSettings::ItemsSettings(OrganizerModel& model, QWidget* parent)
    : QWidget(parent), model_(model)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(32);
    switch_ = new QCheckBox(QStringLiteral("Enable Shelf"), this);
    switch_->setToolTip(QStringLiteral(
        "Off stops scanning other apps' tray icons entirely and un-hides anything already "
        "hidden. Tolvane's own icon stays, so Settings and Quit are always reachable."));
    layout->addWidget(switch_);
    connect(switch_, &QCheckBox::toggled, this, [this](bool on) { model_.setEnabled(on); });
    body_ = new QWidget(this);
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    bodyLayout_->setSpacing(32);
    layout->addWidget(body_);
    layout->addStretch();
    connect(&model_, &OrganizerModel::changed, this, [this] {
        if (rebuildPending_)
            return;
        rebuildPending_ = true;
        QTimer::singleShot(0, this, [this] {
            rebuildPending_ = false;
            rebuild();
        });
    });
    rebuild();
}

ItemsSettings::Notice ItemsSettings::notice() const
{
    if (!model_.isEnabled())
        return Notice::shelfOff;
    if (model_.permission() != PermissionState::granted)
        return Notice::accessibility;
    const bool generation27 = Platform::System::isGeneration27OrLater();
    if (generation27 && model_.fullDiskAccessPermission() != PermissionState::granted)
        return Notice::fullDiskAccess;
    if (!generation27 && model_.screenRecordingPermission() != PermissionState::granted)
        return Notice::screenRecording;
    return Notice::none;
}

void ItemsSettings::handleDrop(const MenuBarItemID& id, Tier tier, std::optional<int> position)
{
    const auto listed = model_.items(tier);
    const bool inTier = std::any_of(listed.begin(), listed.end(),
                                    [&](const TrackedItem& item) { return item.itemID == id; });
    if (!inTier)
        model_.setTier(tier, id);
    if (position)
        model_.move(id, *position);
}

void ItemsSettings::rebuild()
{
    switch_->blockSignals(true);
    switch_->setChecked(model_.isEnabled());
    switch_->blockSignals(false);
    LookHelpers::empty(bodyLayout_, LookHelpers::Removal::later);
    grids_.clear();
    switch (notice()) {
    case Notice::shelfOff:
        bodyLayout_->addWidget(unavailable(
            QStringLiteral("Shelf Is Off"), QStringLiteral("eye"),
            QStringLiteral("Every app's icon is back in the bar. The arrangement below is "
                           "saved for next time you turn Shelf on."),
            body_));
        break;
    case Notice::accessibility:
        bodyLayout_->addWidget(
            banner(QStringLiteral(
                       "Tolvane needs Accessibility to see and arrange other apps' tray icons."),
                   {{QStringLiteral("Open Accessibility Settings"),
                     [] { Permission::openAccessibilitySettings(); }},
                    {QStringLiteral("Request Access"), [] { Permission::requestAccess(); }}},
                   body_));
        break;
    case Notice::fullDiskAccess:
        // On Linux only Tolvane's own bar can keep an app's icons out of sight.
        bodyLayout_->addWidget(banner(
            QStringLiteral("Your desktop shows other apps' icons in its own tray, so Tolvane can "
                           "see and open them here but not hide them. Without that tray, Tolvane "
                           "holds the icons in its own bar and can hide them."),
            {}, body_));
        break;
    case Notice::screenRecording:
        bodyLayout_->addWidget(banner(
            QStringLiteral("Tolvane also needs Screen Recording to actually hide or arrange other "
                           "apps' icons, not just see them."),
            {{QStringLiteral("Open Screen Recording Settings"),
              [] { ScreenRecordingPermission::openSettings(); }},
             {QStringLiteral("Request Access"),
              [] { ScreenRecordingPermission::requestAccess(); }}},
            body_));
        break;
    case Notice::none:
        break;
    }
    if (model_.lostArrangement())
        bodyLayout_->addWidget(banner(
            QStringLiteral("The saved arrangement of tray icons could not be read, so it starts "
                           "afresh. The old file is set aside, not deleted."),
            {}, body_));
    nothingFound_ = model_.discovered().isEmpty();
    if (nothingFound_) {
        bodyLayout_->addWidget(unavailable(
            QStringLiteral("No Tray Icons Found"), QStringLiteral("square.stack.3d.up.slash"),
            QStringLiteral("Other apps with a tray icon will show up here."), body_));
        return;
    }
    for (const Tier tier : Tiers::allCases()) {
        QList<std::pair<TrackedItem, DiscoveredItem>> items;
        for (const auto& item : model_.items(tier)) {
            if (auto info = model_.displayInfo(item.itemID))
                items.append({item, *info});
        }
        auto* grid = new TierGrid(
            model_, tier, items,
            [this](const MenuBarItemID& id, Tier t, std::optional<int> p) { handleDrop(id, t, p); },
            body_);
        grid->setObjectName(QStringLiteral("shelf.tier.") + Tiers::rawValue(tier));
        bodyLayout_->addWidget(grid);
        grids_.append(grid);
    }
}
