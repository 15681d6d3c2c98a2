#include "Weather/LocationCTA.h"

#include "Floating/Panels/PanelDecoration.h"
#include "Weather/WeatherCityPicker.h"
#include "Weather/WeatherFetcher.h"
#include "Weather/WeatherLocationText.h"
#include "Weather/WeatherLook.h"
#include "Weather/WeatherModel.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

LocationCTA::LocationCTA(WeatherModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* symbol = WeatherLook::symbol(QStringLiteral("location.slash"), 32, this);
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    auto* title = WeatherLook::text(QStringLiteral("Weather"), WeatherLook::title3(), false, this);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    description_ = WeatherLook::text(QString(), PanelDecoration::calloutFont(), true, this);
    description_->setAlignment(Qt::AlignCenter);
    description_->setWordWrap(true);
    column->addWidget(description_);
    button_ = new QPushButton(this);
    column->addWidget(button_, 0, Qt::AlignHCenter);
    picker_ = new WeatherCityPicker(model, this);
    column->addWidget(picker_);
    connect(button_, &QPushButton::clicked, this, [this] {
        WeatherLocationText::follow(
            WeatherLocationText::prompt(model_.authorizationStatus(),
                                        WeatherFetcher::canOpenSystemLocationSettings())
                .action,
            model_);
    });
    connect(&model_, &WeatherModel::authorizationChanged, this, &LocationCTA::refresh);
    refresh();
}

void LocationCTA::refresh()
{
    const auto prompt = WeatherLocationText::prompt(
        model_.authorizationStatus(), WeatherFetcher::canOpenSystemLocationSettings());
    description_->setText(prompt.message);
    button_->setText(prompt.buttonTitle);
    button_->setVisible(prompt.action != WeatherLocationText::Action::none);
}

QString LocationCTA::descriptionText() const
{
    return description_->text();
}

QString LocationCTA::buttonTitle() const
{
    return button_->isHidden() ? QString() : button_->text();
}
