#include "Timer/TimerMenus.h"

#include "Floating/Look/FloatingEnvironment.h"
#include "Floating/Look/FloatingSurface.h"
#include "Platform/Symbols.h"
#include "Timer/TimerModel.h"
#include "Timer/TimerSounds.h"
#include "TimerKit/TimerDisplay.h"
#include "TimerKit/TimerPreset.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

using TimerKit::TimerAlertSound;
using TimerKit::TimerSession;
using TimerKit::UserTimerPreset;
namespace Sounds = TimerKit::TimerAlertSounds;

TimerMenuEntry TimerMenuEntry::item(QString title, std::function<void()> action, bool checked)
{
    TimerMenuEntry entry;
    entry.title = std::move(title);
    entry.action = std::move(action);
    entry.checked = checked;
    return entry;
}

TimerMenuEntry TimerMenuEntry::section(QString title)
{
    TimerMenuEntry entry;
    entry.kind = Kind::section;
    entry.title = std::move(title);
    return entry;
}

TimerMenuEntry TimerMenuEntry::divider()
{
    TimerMenuEntry entry;
    entry.kind = Kind::divider;
    return entry;
}

void fillTimerMenu(QMenu& menu, const QList<TimerMenuEntry>& entries)
{
    for (const TimerMenuEntry& entry : entries) {
        switch (entry.kind) {
        case TimerMenuEntry::Kind::divider:
            menu.addSeparator();
            break;
        case TimerMenuEntry::Kind::section:
            menu.addSection(entry.title);
            break;
        case TimerMenuEntry::Kind::submenu:
            fillTimerMenu(*menu.addMenu(entry.title), entry.children);
            break;
        case TimerMenuEntry::Kind::action: {
            QAction* action = menu.addAction(entry.title);
            if (entry.checked) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            if (entry.action)
                QObject::connect(action, &QAction::triggered, &menu, entry.action);
            break;
        }
        }
    }
}

// TimerCapsuleMenu

TimerCapsuleMenu::TimerCapsuleMenu(QString systemImage, const QString& help, Entries entries,
                                   QWidget* parent, bool surface)
    : QPushButton(parent), systemImage_(std::move(systemImage)), entries_(std::move(entries))
{
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    setToolTip(help);
    setFixedHeight(30);
    if (surface)
        floatingSurface(this, 15, 0.4);
    connect(this, &QPushButton::clicked, this,
            [this] { menu()->popup(mapToGlobal(QPoint(0, height()))); });
}

void TimerCapsuleMenu::setLabel(const QString& label)
{
    if (label == text())
        return;
    setText(label);
    setAccessibleName(label);
    updateGeometry();
    update();
}

QMenu* TimerCapsuleMenu::menu()
{
    if (!menu_)
        menu_ = new QMenu(this);
    menu_->clear();
    fillTimerMenu(*menu_, entries());
    return menu_;
}

QSize TimerCapsuleMenu::sizeHint() const
{
    QFont f = font();
    f.setPixelSize(13);
    // Symbol, label, the menu's indicator, 12 points inside each end.
    return {12 + 14 + 5 + QFontMetrics(f).horizontalAdvance(text()) + 5 + 8 + 12, 30};
}

void TimerCapsuleMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink =
        FloatingStyle::primaryLabel().resolve(FloatingEnvironment::colorAppearance(this));
    QFont f = font();
    f.setPixelSize(13);
    painter.setFont(f);
    double x = 12;
    painter.drawPixmap(
        QPointF(x, (height() - 14) / 2.0),
        Platform::symbolPixmap(systemImage_, QSize(14, 14), ink, devicePixelRatioF()));
    x += 14 + 5;
    const int width = QFontMetrics(f).horizontalAdvance(text());
    painter.setPen(ink);
    painter.drawText(QRectF(x, 0, width + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    x += width + 5;
    painter.drawPixmap(QPointF(x, (height() - 8) / 2.0),
                       Platform::symbolPixmap(QStringLiteral("chevron.down"), QSize(8, 8), ink,
                                              devicePixelRatioF()));
}

// Presets

QString TimerPresetsMenu::userPresetTitle(const UserTimerPreset& preset)
{
    QString title =
        preset.name + QStringLiteral(" (") + TimerKit::TimerDisplay::text(preset.duration);
    if (preset.alertSound)
        title += QStringLiteral(", ") + Sounds::displayName(*preset.alertSound);
    return title + QLatin1Char(')');
}

QList<TimerMenuEntry> TimerPresetsMenu::entries(FloatingTimerState& state, const TimerModel& model)
{
    // A preset chosen under a shown session opens the setup with it; with none the setup shows
    // anyway.
    const auto afterApply = [&state, &model] {
        state.setSetupExpanded(state.focused(model).has_value());
    };
    QList<TimerMenuEntry> entries{TimerMenuEntry::section(QStringLiteral("Built-in"))};
    for (const TimerKit::TimerPreset preset : TimerKit::TimerPresets::all()) {
        entries.append(TimerMenuEntry::item(
            TimerKit::TimerPresets::title(preset), [&state, preset, afterApply] {
                state.applyPreset(TimerKit::TimerPresets::title(preset),
                                  TimerKit::TimerPresets::duration(preset), std::nullopt);
                afterApply();
            }));
    }
    if (!state.userPresets().isEmpty()) {
        entries.append(TimerMenuEntry::section(QStringLiteral("My Presets")));
        TimerMenuEntry remove;
        remove.kind = TimerMenuEntry::Kind::submenu;
        remove.title = QStringLiteral("Delete Preset");
        for (const UserTimerPreset& preset : state.userPresets()) {
            entries.append(
                TimerMenuEntry::item(userPresetTitle(preset), [&state, preset, afterApply] {
                    state.applyPreset(preset.name, preset.duration, preset.alertSound);
                    afterApply();
                }));
            TimerMenuEntry entry =
                TimerMenuEntry::item(preset.name, [&state, preset] { state.deletePreset(preset); });
            entry.destructive = true;
            remove.children.append(entry);
        }
        entries.append(remove);
    }
    entries.append(TimerMenuEntry::divider());
    entries.append(TimerMenuEntry::item(QStringLiteral("Save Timer As…"),
                                        [&state] { state.setSavingPreset(true); }));
    return entries;
}

// AlertSoundMenu

AlertSoundMenu::AlertSoundMenu(const TimerModel& model, std::function<Selection()> selection,
                               std::function<void(Selection)> select, QWidget* parent)
    : QWidget(parent), model_(model), selection_(std::move(selection)), select_(std::move(select))
{
    setToolTip(QStringLiteral("Alert sound when this timer finishes"));
    setFixedHeight(30);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 8, 0);
    row->setSpacing(2);
    menu_ = new TimerCapsuleMenu(
        QStringLiteral("bell"), toolTip(),
        [this] {
            return entries(selection_(), model_.alertSound(), [this](Selection chosen) {
                select_(chosen);
                refresh();
            });
        },
        this, false);
    row->addWidget(menu_);
    auto* preview = new QToolButton(this);
    preview->setAutoRaise(true);
    preview->setFixedSize(22, 22);
    preview->setFocusPolicy(Qt::NoFocus);
    preview->setToolTip(QStringLiteral("Preview the alert sound"));
    preview->setAccessibleName(QStringLiteral("Preview Alert Sound"));
    preview->setIcon(QIcon(
        Platform::symbolPixmap(QStringLiteral("speaker.wave.2"), QSize(14, 14),
                               FloatingStyle::primaryLabel().resolve(Color::Appearance{}), 2.0)));
    connect(preview, &QToolButton::clicked, this,
            [this] { TimerSounds::play(selection_().value_or(model_.alertSound())); });
    preview_ = preview;
    row->addWidget(preview);
    floatingSurface(this, 15, 0.4);
    refresh();
}

QString AlertSoundMenu::label(Selection selection, TimerAlertSound defaultSound)
{
    return QStringLiteral("Sound: ") + Sounds::displayName(selection.value_or(defaultSound));
}

QList<TimerMenuEntry> AlertSoundMenu::entries(Selection selection, TimerAlertSound defaultSound,
                                              const std::function<void(Selection)>& select)
{
    QList<TimerMenuEntry> entries;
    entries.append(TimerMenuEntry::item(
        QStringLiteral("Default (") + Sounds::displayName(defaultSound) + QLatin1Char(')'),
        [select, defaultSound] {
            select(std::nullopt);
            TimerSounds::play(defaultSound);
        },
        !selection));
    entries.append(TimerMenuEntry::divider());
    for (const TimerAlertSound sound : Sounds::all()) {
        entries.append(TimerMenuEntry::item(
            Sounds::displayName(sound),
            [select, sound] {
                select(sound);
                TimerSounds::play(sound);
            },
            selection == sound));
    }
    return entries;
}

void AlertSoundMenu::refresh()
{
    // Called on every tick of a running timer: only a new name is laid out again.
    const QString text = label(selection_(), model_.alertSound());
    if (text == menu_->text())
        return;
    menu_->setLabel(text);
    // A longer name makes this whole chip wider: the bar places it again.
    updateGeometry();
}

// TimersMenu

QString TimersMenu::status(const TimerSession& session, double now)
{
    const QString t = TimerKit::TimerDisplay::text(TimerKit::TimerDisplay::value(session, now));
    if (session.isFinished(now))
        return QStringLiteral("finished");
    if (session.isPaused())
        return t + QStringLiteral(", paused");
    return t + (session.isStopwatch() ? QStringLiteral(" elapsed") : QStringLiteral(" left"));
}

QString TimersMenu::label(int count)
{
    return QStringLiteral("Timers (") + QString::number(count) + QLatin1Char(')');
}

QList<TimerMenuEntry> TimersMenu::entries(FloatingTimerState& state, const TimerModel& model,
                                          double now)
{
    QList<TimerMenuEntry> entries;
    for (const TimerSession& session : model.sessions()) {
        const bool focused = state.focusedID() == session.id();
        const QUuid id = session.id();
        entries.append(TimerMenuEntry::item((focused ? QStringLiteral("✓ ") : QString()) +
                                                session.name() + QStringLiteral(" — ") +
                                                status(session, now),
                                            [&state, id] {
                                                state.setFocusedID(id);
                                                state.setSetupExpanded(false);
                                            }));
    }
    entries.append(TimerMenuEntry::divider());
    entries.append(TimerMenuEntry::item(QStringLiteral("Set Up New Timer"), [&state] {
        state.setFocusedID(std::nullopt);
        state.setSetupExpanded(false);
    }));
    return entries;
}

// TimerMenuBar

namespace {

// Chips side by side in their order, as many as fit whole in a row; the rest go on in the next
// row. The panel's column is narrower than all chips together once the Timers chip shows.
class ChipRows final : public QLayout {
public:
    explicit ChipRows(QWidget* parent, int spacing) : QLayout(parent), gap_(spacing)
    {
        setContentsMargins(0, 0, 0, 0);
    }
    ~ChipRows() override
    {
        while (QLayoutItem* item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem* item) override { items_.append(item); }
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override
    {
        return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override
    {
        int width = 0;
        int height = 0;
        for (QLayoutItem* item : shown()) {
            width += (width ? gap_ : 0) + item->sizeHint().width();
            height = std::max(height, item->sizeHint().height());
        }
        return {width, height};
    }
    QSize minimumSize() const override
    {
        QSize size;
        for (QLayoutItem* item : shown())
            size = size.expandedTo(item->minimumSize());
        return size;
    }
    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }

private:
    QList<QLayoutItem*> shown() const
    {
        QList<QLayoutItem*> list;
        for (QLayoutItem* item : items_) {
            if (!item->isEmpty())
                list.append(item);
        }
        return list;
    }

    // Lays the chips out in `rect` when `apply`; the height they take either way.
    int arrange(const QRect& rect, bool apply) const
    {
        int x = rect.x();
        int y = rect.y();
        int rowHeight = 0;
        for (QLayoutItem* item : shown()) {
            const QSize size = item->sizeHint();
            if (x > rect.x() && x + size.width() > rect.right() + 1) {
                x = rect.x();
                y += rowHeight + gap_;
                rowHeight = 0;
            }
            if (apply)
                item->setGeometry(QRect(QPoint(x, y), size));
            x += size.width() + gap_;
            rowHeight = std::max(rowHeight, size.height());
        }
        return y + rowHeight - rect.y();
    }

    QList<QLayoutItem*> items_;
    int gap_;
};

} // namespace

TimerMenuBar::TimerMenuBar(TimerModel& model, FloatingTimerState& state, QWidget* parent)
    : QWidget(parent), model_(model), state_(state)
{
    auto* row = new ChipRows(this, 8);
    presets_ = new TimerCapsuleMenu(
        QStringLiteral("list.bullet"),
        QStringLiteral("Presets, including Pomodoro, and Save Timer As…"),
        [this] { return TimerPresetsMenu::entries(state_, model_); }, this);
    presets_->setLabel(QStringLiteral("Presets"));
    row->addWidget(presets_);
    sound_ = new AlertSoundMenu(
        model, [this] { return state_.setupSound(); },
        [this](AlertSoundMenu::Selection sound) { state_.setSetupSound(sound); }, this);
    row->addWidget(sound_);
    timers_ = new TimerCapsuleMenu(
        QStringLiteral("timer"), QStringLiteral("All running timers"),
        [this] { return TimersMenu::entries(state_, model_, model_.now()); }, this);
    row->addWidget(timers_);
    refresh();
}

bool TimerMenuBar::showsTimersMenu(int sessions, bool focused)
{
    return sessions >= 2 || (sessions == 1 && !focused);
}

void TimerMenuBar::refresh()
{
    sound_->refresh();
    const int count = int(model_.sessions().size());
    timers_->setLabel(TimersMenu::label(count));
    timers_->setVisible(showsTimersMenu(count, state_.focusedID().has_value()));
}
