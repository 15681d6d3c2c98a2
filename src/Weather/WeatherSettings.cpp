#include "Weather/WeatherSettings.h"

#include "Floating/Look/LookHelpers.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Pieces/SettingsSections.h"
#include "Weather/WeatherCityPicker.h"
#include "Weather/WeatherFetcher.h"
#include "Weather/WeatherLocationText.h"
#include "Weather/WeatherModel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace WeatherForecastKit;
using Authorization = Platform::LocationAuthorization;

namespace {

enum class StatusAction { none, useMyLocation, openSettings, allowAccess };

// A status glyph in the page's quieter ink, redrawn when the appearance switches.
QLabel* quietGlyph(const QString& symbol, QWidget* parent)
{
    return PanelDecoration::secondaryGlyphLabel(symbol, QSize(14, 14), parent);
}

} // namespace

WeatherSettings::WeatherSettings(WeatherModel& model, bool combined,
                                 std::function<void()> applyVisibility, QWidget* parent)
    : QWidget(parent), model_(model), applyVisibility_(std::move(applyVisibility))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    PanelDecoration::testFrame(this, QStringLiteral("weather.settings"));

    if (!combined) {
        enable_ = SettingsSections::addModule(
            column, this, QStringLiteral("Enable Weather"),
            QStringLiteral("Off stops the hourly forecast updates entirely."),
            SettingsSections::Help::tooltip, [this] { return model_.isEnabled(); },
            [this](bool on) {
                model_.setEnabled(on);
                if (applyVisibility_)
                    applyVisibility_();
            },
            &sections_);
    }

    auto* units =
        new QGroupBox(combined ? QStringLiteral("Weather Units") : QStringLiteral("Units"), this);
    auto* unitRow = new QHBoxLayout(units);
    unitRow->addWidget(new QLabel(QStringLiteral("Temperature"), units));
    unitRow->addStretch(1);
    auto* group = new QButtonGroup(this);
    const auto segment = [units, group, unitRow](TemperatureUnit unit) {
        auto* button = new QPushButton(TemperatureUnits::symbol(unit), units);
        button->setCheckable(true);
        group->addButton(button);
        unitRow->addWidget(button);
        return button;
    };
    fahrenheit_ = segment(TemperatureUnit::fahrenheit);
    celsius_ = segment(TemperatureUnit::celsius);
    connect(fahrenheit_, &QAbstractButton::clicked, this,
            [this] { model_.setUnit(TemperatureUnit::fahrenheit); });
    connect(celsius_, &QAbstractButton::clicked, this,
            [this] { model_.setUnit(TemperatureUnit::celsius); });
    column->addWidget(units);
    sections_ << units;

    auto* location = new QGroupBox(
        combined ? QStringLiteral("Weather Location") : QStringLiteral("Location"), this);
    auto* rows = new QVBoxLayout(location);
    auto* statusRow = new QHBoxLayout;
    statusIcon_ = quietGlyph(QStringLiteral("exclamationmark.triangle"), location);
    status_ = LookHelpers::secondaryLabel(QString(), location);
    statusButton_ = new QPushButton(location);
    statusRow->addWidget(statusIcon_, 0, Qt::AlignTop);
    statusRow->addWidget(status_, 1);
    statusRow->addWidget(statusButton_);
    rows->addLayout(statusRow);
    picker_ = new WeatherCityPicker(model, location);
    rows->addWidget(picker_);
    errorRow_ = new QWidget(location);
    auto* errorLayout = new QHBoxLayout(errorRow_);
    errorLayout->setContentsMargins(0, 0, 0, 0);
    errorIcon_ = quietGlyph(QStringLiteral("exclamationmark.triangle"), errorRow_);
    PanelDecoration::testFrame(errorIcon_, QStringLiteral("weather.settings.warning"));
    error_ = LookHelpers::secondaryLabel(QString(), errorRow_);
    errorLayout->addWidget(errorIcon_, 0, Qt::AlignTop);
    errorLayout->addWidget(error_, 1);
    rows->addWidget(errorRow_);
    column->addWidget(location);
    sections_ << location;
    column->addStretch(1);

    connect(statusButton_, &QPushButton::clicked, this, [this] {
        if (model_.manualCityDisplayName()) {
            model_.useMyLocation();
            return;
        }
        WeatherLocationText::follow(
            WeatherLocationText::prompt(model_.authorizationStatus(),
                                        WeatherFetcher::canOpenSystemLocationSettings())
                .action,
            model_);
    });
    connect(&model_, &WeatherModel::changed, this, &WeatherSettings::refresh);
    refresh();
}

QStringList WeatherSettings::sectionTitles() const
{
    QStringList titles;
    for (const QGroupBox* section : sections_)
        titles << section->title();
    return titles;
}

void WeatherSettings::refresh()
{
    if (enable_) {
        const QSignalBlocker block(enable_);
        enable_->setChecked(model_.isEnabled());
    }
    fahrenheit_->setChecked(model_.unit() == TemperatureUnit::fahrenheit);
    celsius_->setChecked(model_.unit() == TemperatureUnit::celsius);

    const Authorization status = model_.authorizationStatus();
    QString text;
    QString symbol = QStringLiteral("exclamationmark.triangle");
    QString button;
    if (const auto city = model_.manualCityDisplayName()) {
        text = QStringLiteral("Using ") + *city;
        symbol = QStringLiteral("mappin.circle");
        // Offered only while the computer can give a location at all.
        if (WeatherLocationText::canHaveLocation(status))
            button = QStringLiteral("Use My Location Instead");
    } else if (status == Authorization::authorized) {
        text = QStringLiteral("Using My Location");
        symbol = QStringLiteral("location.circle");
    } else {
        const auto prompt =
            WeatherLocationText::prompt(status, WeatherFetcher::canOpenSystemLocationSettings());
        text = prompt.message;
        button = prompt.buttonTitle;
    }
    status_->setText(text);
    PanelDecoration::setGlyphSymbol(statusIcon_, symbol);
    statusButton_->setText(button);
    statusButton_->setVisible(!button.isEmpty());

    error_->setText(model_.fetchError().value_or(QString()));
    errorRow_->setVisible(model_.fetchError().has_value());
}

QString WeatherSettings::statusText() const
{
    return status_->text();
}

QString WeatherSettings::statusButtonTitle() const
{
    return statusButton_->isHidden() ? QString() : statusButton_->text();
}

QString WeatherSettings::errorText() const
{
    return errorRow_->isHidden() ? QString() : error_->text();
}
