#include "Timer/TimerMenuBar.h"

#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Platform/Symbols.h"
#include "Timer/AlertSoundMenu.h"
#include "Timer/TimerCapsuleMenu.h"
#include "Timer/TimerModel.h"
#include "Timer/TimerPresetsMenu.h"
#include "Timer/TimerSounds.h"
#include "Timer/TimersMenu.h"
#include "TimerKit/TimerDisplay.h"
#include "TimerKit/TimerPreset.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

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
