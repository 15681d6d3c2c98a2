#include "WorldClock/WorldClockSettings.h"

#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Pieces/SettingsSections.h"
#include "WorldClock/WorldClockCityPicker.h"
#include "WorldClock/WorldClockModel.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using WorldClockKit::WorldClockZone;

namespace {

// The popover: a popup window that closes on a click outside it, telling the page so.
class PickerPopover final : public QFrame {
public:
    PickerPopover(QWidget* parent, std::function<void()> closed)
        : QFrame(parent, Qt::Popup), closed_(std::move(closed))
    {
        setFrameShape(QFrame::StyledPanel);
    }

protected:
    void hideEvent(QHideEvent* event) override
    {
        QFrame::hideEvent(event);
        if (closed_)
            closed_();
    }

private:
    std::function<void()> closed_;
};

QToolButton* plainButton(QWidget* parent, const QString& help)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setToolTip(help);
    button->setAccessibleName(help);
    return button;
}

} // namespace

WorldClockSettings::WorldClockSettings(WorldClockModel& model, QWidget* floatingToolSection,
                                       std::function<void()> applyVisibility, QWidget* parent)
    : QWidget(parent), model_(model), applyVisibility_(std::move(applyVisibility)),
      floatingSection_(floatingToolSection)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    QList<QGroupBox*> added;
    enable_ = SettingsSections::addModule(
        column, this, QStringLiteral("Enable World Clock"), QString(),
        SettingsSections::Help::tooltip, [this] { return model_.isEnabled(); },
        [this](bool on) { model_.setEnabled(on); }, &added);
    module_ = added.constLast();
    hours_ = new QCheckBox(QStringLiteral("24-Hour Time"), module_);
    hours_->setToolTip(QStringLiteral("On shows every clock with 24 hours (15:07), off with AM "
                                      "and PM (3:07 PM)."));
    module_->layout()->addWidget(hours_);

    if (floatingSection_) {
        floatingSection_->setParent(this);
        column->addWidget(floatingSection_);
    }

    clocks_ = new QGroupBox(QStringLiteral("Clocks Shown"), this);
    auto* clockRows = new QVBoxLayout(clocks_);
    zoneList_ = new QVBoxLayout;
    zoneList_->setSpacing(4);
    clockRows->addLayout(zoneList_);
    auto* addLine = new QHBoxLayout;
    addLine->addStretch(1);
    add_ = new QPushButton(QStringLiteral("Add a Clock…"), clocks_);
    addLine->addWidget(add_);
    clockRows->addLayout(addLine);
    column->addWidget(clocks_);
    column->addStretch(1);

    connect(hours_, &QCheckBox::toggled, this, [this](bool on) { model_.setUses24HourTime(on); });
    connect(add_, &QPushButton::clicked, this, [this] { setShowingAdd(true); });
    connect(&model, &WorldClockModel::changed, this, &WorldClockSettings::refresh);
    connect(&model, &WorldClockModel::zonesChanged, this, &WorldClockSettings::rebuildZones);
    // Every change of the switch, from here or elsewhere, but not the page's first showing.
    connect(&model, &WorldClockModel::enabledChanged, this, [this] {
        if (applyVisibility_)
            applyVisibility_();
    });
    refresh();
    rebuildZones();
}

QList<QWidget*> WorldClockSettings::sections() const
{
    QList<QWidget*> out{module_};
    if (floatingSection_)
        out << floatingSection_;
    out << clocks_;
    return out;
}

void WorldClockSettings::refresh()
{
    const QSignalBlocker enableBlocker(enable_);
    const QSignalBlocker hoursBlocker(hours_);
    enable_->setChecked(model_.isEnabled());
    hours_->setChecked(model_.uses24HourTime());
}

void WorldClockSettings::rebuildZones()
{
    for (const ZoneRow& row : std::as_const(zoneRows_))
        delete row.row;
    zoneRows_.clear();
    const QList<WorldClockZone>& zones = model_.zones();
    for (qsizetype i = 0; i < zones.size(); ++i) {
        const WorldClockZone zone = zones.at(i);
        auto* row = new QWidget(clocks_);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto* names = new QVBoxLayout;
        names->setSpacing(1);
        auto* label = new QLabel(zone.label, row);
        label->setTextFormat(Qt::PlainText);
        names->addWidget(label);
        QLabel* detail = nullptr;
        if (zone.detail) {
            detail = new QLabel(*zone.detail, row);
            detail->setTextFormat(Qt::PlainText);
            detail->setFont(PanelDecoration::captionFont());
            // A role, not a colour taken now: the row is made before it joins the window, whose
            // palette follows the desktop's appearance and would never reach a colour set here.
            detail->setForegroundRole(QPalette::PlaceholderText);
            names->addWidget(detail);
        }
        line->addLayout(names);
        line->addStretch(1);
        auto* identifier = new QLabel(zone.timeZoneIdentifier, row);
        identifier->setForegroundRole(QPalette::PlaceholderText);
        line->addWidget(identifier);
        auto* up = plainButton(row, QStringLiteral("Move Up"));
        up->setArrowType(Qt::UpArrow);
        up->setEnabled(i > 0);
        auto* down = plainButton(row, QStringLiteral("Move Down"));
        down->setArrowType(Qt::DownArrow);
        down->setEnabled(i + 1 < zones.size());
        auto* remove = plainButton(row, QStringLiteral("Remove"));
        remove->setText(QStringLiteral("−"));
        for (QToolButton* b : {up, down, remove})
            line->addWidget(b);
        connect(up, &QToolButton::clicked, this, [this, zone] { model_.moveZone(zone, -1); });
        connect(down, &QToolButton::clicked, this, [this, zone] { model_.moveZone(zone, 1); });
        connect(remove, &QToolButton::clicked, this, [this, zone] { model_.removeZone(zone); });
        zoneList_->addWidget(row);
        zoneRows_.append({row, label, detail, identifier, up, down, remove});
    }
}

WorldClockCityPicker* WorldClockSettings::picker() const
{
    return picker_;
}

bool WorldClockSettings::isShowingAdd() const
{
    return popover_ && popover_->isVisible();
}

void WorldClockSettings::setShowingAdd(bool showing)
{
    if (showing == isShowingAdd())
        return;
    if (!showing) {
        popover_->hide();
        return;
    }
    // A fresh picker each time: an empty field and no results.
    delete popover_;
    popover_ = new PickerPopover(this, [this] {
        if (picker_)
            picker_->deleteLater();
    });
    auto* box = new QVBoxLayout(popover_);
    box->setContentsMargins(0, 0, 0, 0);
    picker_ = new WorldClockCityPicker(
        model_, [this] { setShowingAdd(false); }, popover_);
    box->addWidget(picker_);
    popover_->adjustSize();
    // Below the button, its middle under the button's middle; above it where the screen ends
    // too soon below, as a popover turns, and always wholly on the screen the button is on.
    const QPoint below = add_->mapToGlobal(QPoint(add_->width() / 2, add_->height()));
    const QPoint above = add_->mapToGlobal(QPoint(add_->width() / 2, 0));
    QRect frame(QPoint(below.x() - popover_->width() / 2, below.y() + 4), popover_->size());
    if (const QScreen* screen = add_->screen()) {
        const QRect room = screen->availableGeometry();
        if (frame.bottom() > room.bottom() && above.y() - 4 - frame.height() >= room.top())
            frame.moveBottom(above.y() - 4);
        frame.moveLeft(std::clamp(frame.left(), room.left(),
                                  std::max(room.left(), room.right() + 1 - frame.width())));
        frame.moveTop(std::clamp(frame.top(), room.top(),
                                 std::max(room.top(), room.bottom() + 1 - frame.height())));
    }
    popover_->move(frame.topLeft());
    popover_->show();
}
