#include "WeatherCalendar/LocationPrompt.h"

#include "ChronoKit/DateSkeleton.h"
#include "Floating/Look/LookHelpers.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/Appearance.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"
#include "Weather/WeatherCityPicker.h"
#include "Weather/WeatherFetcher.h"
#include "Weather/WeatherLocationText.h"
#include "Weather/WeatherModel.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/PanelContext.h"
#include "WeatherCalendar/PanelStyle.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

LocationPrompt::LocationPrompt(const PanelContext& context, QWidget* parent) : QWidget(parent)
{
    setFixedWidth(340);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    auto& weather = *context.weather;
    // The same words and the same way out as every other weather view.
    const auto prompt = WeatherLocationText::prompt(
        weather.authorizationStatus(), WeatherFetcher::canOpenSystemLocationSettings());
    auto* messageRow = new QHBoxLayout;
    messageRow->setSpacing(6);
    QLabel* symbol = PanelStyle::symbolLabel(QStringLiteral("location.slash"), 13,
                                             PanelStyle::secondary(this), this);
    messageRow->addWidget(symbol, 0, Qt::AlignTop);
    auto* text = PanelStyle::label(prompt.message, PanelStyle::font(13), this, true);
    text->setWordWrap(true);
    // The panel lays itself out at its size hints, and a wrapped label's hint is not for the
    // width it gets: the message keeps the height of its lines at the prompt's own width, so a
    // rebuilt panel never cuts it off.
    const int textWidth = width() - 2 * 14 - symbol->sizeHint().width() - messageRow->spacing();
    text->setFixedSize(textWidth, text->heightForWidth(textWidth));
    messageRow->addWidget(text, 1);
    // The prompt outlives a change of the desktop's appearance: its words and symbol take the
    // secondary colour of the appearance again, or dark mode would show them in the light one.
    const auto recolour = [this, symbol, text] {
        const QColor secondary = PanelStyle::secondary(this);
        symbol->setPixmap(Platform::symbolPixmap(QStringLiteral("location.slash"), QSize(13, 13),
                                                 secondary, devicePixelRatioF()));
        LookHelpers::colour(text, secondary);
    };
    if (const auto& appearance = Platform::installed().appearance)
        connect(appearance.get(), &Platform::Appearance::changed, this, recolour);
    column->addLayout(messageRow);
    WeatherModel* model = &weather;
    if (prompt.action == WeatherLocationText::Action::allowAccess) {
        auto* allow = new QPushButton(prompt.buttonTitle, this);
        connect(allow, &QPushButton::clicked, allow, [model] { model->requestLocationAccess(); });
        floatingTestFrame(allow, QStringLiteral("wc.location.allow"));
        column->addWidget(allow, 0, Qt::AlignLeft);
    } else if (prompt.action == WeatherLocationText::Action::openSettings) {
        auto* settings = new QPushButton(prompt.buttonTitle, this);
        connect(settings, &QPushButton::clicked, settings,
                [] { WeatherFetcher::openSystemLocationSettings(); });
        floatingTestFrame(settings, QStringLiteral("wc.location.settings"));
        column->addWidget(settings, 0, Qt::AlignLeft);
    }
    column->addWidget(new WeatherCityPicker(weather, this));
    floatingSurface(this, 20, 0.45);
    floatingTestFrame(this, QStringLiteral("wc.location"));
}
