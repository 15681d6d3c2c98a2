#include "Timer/NewTimerSection.h"

#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Pieces/PanelHeader.h"
#include "Platform/Symbols.h"
#include "Timer/TimerListIcons.h"
#include "Timer/TimerModel.h"
#include "TimerKit/TimerDisplay.h"
#include "TimerKit/TimerPreset.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>

namespace {

// One field of the custom duration: an optional sign, digits, an optional fraction and an
// optional exponent, nothing around them; anything else reads as 0. An exponent past the
// range of a double gives infinity, which the total then refuses.
double fieldSeconds(const QString& text)
{
    static const QRegularExpression grammar(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!grammar.match(text).hasMatch())
        return 0;
    QByteArray bytes = text.toLatin1();
    const bool negative = bytes.startsWith('-');
    if (bytes.startsWith('+') || negative)
        bytes.remove(0, 1);
    double value = 0;
    const auto [end, error] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(),
                                              value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        const qsizetype e = bytes.indexOf('e') >= 0 ? bytes.indexOf('e') : bytes.indexOf('E');
        value = e >= 0 && bytes.size() > e + 1 && bytes.at(e + 1) == '-' ? 0.0 : INFINITY;
    } else if (error != std::errc() || end != bytes.constData() + bytes.size()) {
        return 0;
    }
    return negative ? -value : value;
}

} // namespace

NewTimerSection::NewTimerSection(TimerModel& model, QWidget* parent)
    : QWidget(parent), model_(model)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto* title = new QLabel(QStringLiteral("New Timer"), this);
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    column->addWidget(title);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(4);
    int index = 0;
    for (const TimerKit::TimerPreset preset : TimerKit::TimerPresets::all()) {
        auto* button = new QPushButton(TimerKit::TimerPresets::title(preset), this);
        connect(button, &QPushButton::clicked, this, [this, preset] {
            model_.startCountdown(TimerKit::TimerPresets::title(preset),
                                  TimerKit::TimerPresets::duration(preset), std::nullopt);
        });
        grid->addWidget(button, index / 2, index % 2);
        presets_.append(button);
        ++index;
    }
    column->addLayout(grid);

    auto* custom = new QHBoxLayout;
    custom->setSpacing(8);
    name_ = new QLineEdit(this);
    name_->setPlaceholderText(QStringLiteral("Name (optional)"));
    custom->addWidget(name_, 1);
    auto* clock = new QHBoxLayout;
    clock->setSpacing(2);
    const auto field = [this](const QString& placeholder) {
        auto* edit = new QLineEdit(this);
        edit->setPlaceholderText(placeholder);
        edit->setAlignment(Qt::AlignCenter);
        edit->setFixedWidth(22);
        connect(edit, &QLineEdit::textChanged, this, &NewTimerSection::refresh);
        return edit;
    };
    const auto colon = [this] { return new QLabel(QStringLiteral(":"), this); };
    hours_ = field(QStringLiteral("h"));
    minutes_ = field(QStringLiteral("m"));
    seconds_ = field(QStringLiteral("s"));
    clock->addWidget(hours_);
    clock->addWidget(colon());
    clock->addWidget(minutes_);
    clock->addWidget(colon());
    clock->addWidget(seconds_);
    custom->addLayout(clock);
    start_ = TimerListIcons::iconButton(QStringLiteral("Start"), QStringLiteral("play.fill"), this);
    connect(start_, &QToolButton::clicked, this, &NewTimerSection::startCustom);
    custom->addWidget(start_);
    column->addLayout(custom);

    stopwatch_ = new QPushButton(TimerListIcons::symbol(QStringLiteral("stopwatch"), this),
                                 QStringLiteral("Start Stopwatch"), this);
    connect(stopwatch_, &QPushButton::clicked, this,
            [this] { model_.startStopwatch(QStringLiteral("Stopwatch")); });
    column->addWidget(stopwatch_, 0, Qt::AlignLeft);
    refresh();
}

std::optional<double> NewTimerSection::customDuration(const QString& hours, const QString& minutes,
                                                      const QString& seconds)
{
    const double total =
        fieldSeconds(hours) * 3600 + fieldSeconds(minutes) * 60 + fieldSeconds(seconds);
    if (!std::isfinite(total) || total <= 0)
        return std::nullopt;
    return total;
}

std::optional<double> NewTimerSection::customDuration() const
{
    return customDuration(hours_->text(), minutes_->text(), seconds_->text());
}

void NewTimerSection::startCustom()
{
    const auto duration = customDuration();
    if (!duration)
        return;
    const QString name =
        name_->text().isEmpty() ? TimerKit::TimerPresets::durationTitle(*duration) : name_->text();
    model_.startCountdown(name, *duration, std::nullopt);
    for (QLineEdit* edit : {name_, hours_, minutes_, seconds_})
        edit->clear();
}

void NewTimerSection::refresh()
{
    start_->setEnabled(customDuration().has_value());
}
