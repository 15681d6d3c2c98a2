#include "WeatherCalendar/ContextLine.h"

#include "ChronoKit/DateSkeleton.h"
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
#include "WeatherCalendar/Coalesced.h"
#include "WeatherCalendar/PaintedButton.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/PanelContext.h"
#include "WeatherCalendar/PanelStyle.h"
#include "WeatherCalendar/WeatherCalendarState.h"
#include "WeatherCalendar/ZoneChoice.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using View = WeatherCalendarState::View;

ContextLine::ContextLine(const PanelContext& context, QWidget* parent)
    : QWidget(parent), context_(context)
{
    setFixedHeight(26);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(12, 0, 12, 0);
    row_->setSpacing(6);
    floatingSurface(this, 13, 0.45);
    floatingTestFrame(this, QStringLiteral("wc.context"));
    refresh_ = new Coalesced(this, [this] { refresh(); });
    // Rebuilt only when what it shows changes, so a press and its release meet the same button.
    auto request = [this] {
        if (stamp() != stamp_)
            refresh_->request();
    };
    connect(context_.state, &WeatherCalendarState::changed, this, request);
    connect(context_.weather, &WeatherModel::changed, this, request);
    // Its texts copy the colours of the appearance they were built in: a new appearance
    // builds them again.
    if (const auto& appearance = Platform::installed().appearance)
        connect(appearance.get(), &Platform::Appearance::changed, this,
                [this] { refresh_->request(); });
    refresh();
}

QString ContextLine::stamp() const
{
    const auto& state = *context_.state;
    const auto& weather = *context_.weather;
    const auto& snapshot = weather.snapshot();
    return QStringList{QString::number(int(state.view())),
                       state.zoneLabel(),
                       QString::number(state.zonesDiffer()),
                       QString::number(state.useMyTime()),
                       snapshot ? snapshot->locationName + QString::number(snapshot->asOf) +
                                      QString::number(snapshot->temperatureCelsius)
                                : QString(),
                       weather.manualCityName().value_or(QString()),
                       weather.fetchError().value_or(QString()),
                       QString::number(weather.isRefreshing()),
                       QString::number(int(weather.unit()))}
        .join(QLatin1Char('|'));
}

void ContextLine::refresh()
{
    stamp_ = stamp();
    if (part_) {
        row_->removeWidget(part_);
        part_->hide();
        part_->deleteLater();
    }
    part_ = new QWidget(this);
    auto* row = new QHBoxLayout(part_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const auto& state = *context_.state;
    auto& weather = *context_.weather;
    const QColor secondary = PanelStyle::secondary(this);
    if (state.view() == View::day) {
        row->addWidget(
            PanelStyle::symbolLabel(QStringLiteral("mappin.and.ellipse"), 10, secondary, part_));
        const auto& snapshot = weather.snapshot();
        QString place = QStringLiteral("Weather");
        if (snapshot)
            place = snapshot->locationName;
        else if (weather.manualCityName())
            place = *weather.manualCityName();
        row->addWidget(PanelStyle::label(place, PanelStyle::font(13, QFont::DemiBold), part_));
        if (snapshot) {
            row->addWidget(PanelStyle::label(WeatherForecastKit::TemperatureUnits::text(
                                                 weather.unit(), snapshot->temperatureCelsius),
                                             PanelStyle::font(13), part_));
            row->addWidget(PanelStyle::label(snapshot->conditionDescription, PanelStyle::font(11),
                                             part_, true));
            auto* time = PanelStyle::label(QStringLiteral("· ") +
                                               wcText(WeatherForecastKit::dateTime(snapshot->asOf),
                                                      ChronoKit::Skeleton::hourMinute),
                                           PanelStyle::font(11), part_, true);
            row->addWidget(time);
        }
        if (const auto& error = weather.fetchError()) {
            auto* warning = PanelStyle::symbolLabel(QStringLiteral("exclamationmark.triangle"), 11,
                                                    secondary, part_);
            warning->setToolTip(*error);
            warning->setAccessibleName(*error);
            floatingTestFrame(warning, QStringLiteral("wc.context.warning"));
            row->addWidget(warning);
        } else if (!snapshot) {
            auto* link = new QPushButton(QStringLiteral("Settings"), part_);
            link->setFlat(true);
            link->setFont(PanelStyle::font(11));
            link->setCursor(Qt::PointingHandCursor);
            connect(link, &QPushButton::clicked, link,
                    [] { FloatingTools::openSettings(FloatingToolID::weatherCalendar); });
            floatingTestFrame(link, QStringLiteral("wc.context.settings"));
            row->addWidget(link);
        }
        const bool refreshing = weather.isRefreshing();
        auto* button = new PaintedButton(
            QSize(16, 16), FloatingShape::rectangle(),
            [this](QPainter& p, const QRectF& r, bool hovering) {
                const QPixmap glyph = Platform::symbolPixmap(
                    QStringLiteral("arrow.clockwise"), QSize(10, 10),
                    hovering ? PanelStyle::primary(this) : PanelStyle::secondary(this),
                    devicePixelRatioF());
                p.drawPixmap(QPointF(r.center().x() - 5, r.center().y() - 5), glyph);
            },
            part_);
        button->setHelp(QStringLiteral("Refresh Weather"));
        button->setEnabled(!refreshing);
        WeatherModel* model = &weather;
        button->setAction([model] { model->refresh(); });
        floatingHitRegion(button, 0);
        floatingTestFrame(button, QStringLiteral("wc.refresh"));
        row->addWidget(button);
        refreshButton_ = button;
    } else {
        row->addWidget(PanelStyle::symbolLabel(QStringLiteral("calendar"), 10, secondary, part_));
        row->addWidget(PanelStyle::label(QStringLiteral("Calendar"),
                                         PanelStyle::font(13, QFont::DemiBold), part_));
        row->addWidget(PanelStyle::label(QStringLiteral("· ") + state.zoneLabel(),
                                         PanelStyle::font(11), part_, true));
        refreshButton_ = nullptr;
    }
    row_->insertWidget(0, part_);
    // The choice exists only while the two zones differ.
    if (state.zonesDiffer()) {
        if (!zoneChoice_) {
            zoneChoice_ = new ZoneChoice(context_, this);
            row_->addWidget(zoneChoice_);
        }
        zoneChoice_->refresh();
    } else if (zoneChoice_) {
        row_->removeWidget(zoneChoice_);
        zoneChoice_->hide();
        zoneChoice_->deleteLater();
        zoneChoice_ = nullptr;
    }
}
