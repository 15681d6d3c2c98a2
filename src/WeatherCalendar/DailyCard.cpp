#include "WeatherCalendar/DailyCard.h"

#include "Calendar/CalendarModel.h"
#include "ChronoKit/DateSkeleton.h"
#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Pieces/AnchoredCarousel.h"
#include "Platform/Symbols.h"
#include "Weather/WeatherModel.h"
#include "WeatherCalendar/PaintedButton.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/PanelContext.h"
#include "WeatherCalendar/PanelStyle.h"
#include "WeatherCalendar/SceneCard.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QPainter>

#include <cmath>

using CalendarKit::CalendarEvent;

namespace {
bool isLongEvent(const CalendarEvent& e)
{
    return e.isAllDay || e.start.secsTo(e.end) >= 86400;
}

} // namespace

QString DailyCard::label(const QDateTime& date, bool isToday,
                         const std::optional<WeatherForecastKit::DailyForecastDay>& day,
                         WeatherForecastKit::TemperatureUnit unit, int events)
{
    QStringList parts;
    parts << (isToday ? QStringLiteral("Today") : wcText(date, "yMMMMEEEEd"));
    if (!day) {
        parts << QStringLiteral("no forecast available");
    } else {
        parts << day->conditionDescription.value_or(QString());
        parts << QStringLiteral("high ") +
                     WeatherForecastKit::TemperatureUnits::text(unit, day->highCelsius) +
                     QStringLiteral(", low ") +
                     WeatherForecastKit::TemperatureUnits::text(unit, day->lowCelsius);
    }
    parts << QString::number(events) + QStringLiteral(" appointment") +
                 (events == 1 ? QString() : QStringLiteral("s"));
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

DailyCard::DailyCard(const PanelContext& context, qint64 offset, QWidget* parent)
    : PaintedButton(QSize(112, 156), FloatingShape::roundedRect(18), {}, parent), context_(context),
      offset_(offset)
{
    auto& state = *context_.state;
    const QTimeZone zone = state.zone();
    date_ = PanelCalendar::addDays(state.today(), offset, zone);
    if (!date_.isValid())
        date_ = state.today();
    forecast_ = WeatherCalendarForecast::forecastDay(*context_.weather, date_, zone);
    weekdayText_ =
        (offset == 0 ? QStringLiteral("Today") : wcText(date_, ChronoKit::Skeleton::shortWeekday))
            .toUpper();
    dayText_ = wcText(date_, "MMMd");
    for (const auto& e : state.dayEvents(date_, *context_.calendar)) {
        if (!isLongEvent(e))
            ++timedEvents_;
    }
    selected_ =
        PanelCalendar::dateIn(date_, zone) == PanelCalendar::dateIn(state.selectedDate(), zone);
    setProperty("isToday", offset == 0);
    setToolTip(!selected_            ? QStringLiteral("Show this day")
               : state.detailsOpen() ? QStringLiteral("Hide the hours and agenda (\u2191)")
                                     : QStringLiteral("Show the hours and agenda (\u2193)"));
    setAccessibleName(label(date_, offset == 0, forecast_, context_.weather->unit(), timedEvents_));
    setAction([s = context_.state, d = date_] { s->tapDay(d); });
    setPainter([this](QPainter& p, const QRectF& r, bool) { paintFace(p, r); });
    const double hours = double(date_.toSecsSinceEpoch()) / 3600.0;
    sceneCard(this, {.symbolName = forecast_ ? forecast_->symbolName : QString(),
                     .unit = 30,
                     .size = QSizeF(112, 156),
                     .focus = QRectF(32, 62, 48, 36),
                     .cornerRadius = 18,
                     .animated = selected_ && state.panelOnScreen(),
                     .seed = std::fmod(hours, 97) * 1.37,
                     .unavailable = !forecast_,
                     .content = [this](QPainter& p, const QRectF& r) { paintFace(p, r); }});
    if (!forecast_) {
        auto* marker = new QWidget(this);
        marker->setGeometry(rect());
        marker->setAttribute(Qt::WA_TransparentForMouseEvents);
        floatingTestFrame(marker, QStringLiteral("wc.unavailable.day.") + QString::number(offset));
    }
    floatingTestFrame(this, QStringLiteral("wc.day.") + QString::number(offset));
}

void DailyCard::paintFace(QPainter& p, const QRectF& r)
{
    const bool today = offset_ == 0;
    const bool hasWeather = forecast_ && !forecast_->symbolName.isEmpty();
    const QColor over = QColor(255, 255, 255);
    const QColor secondary = hasWeather ? QColor(255, 255, 255, 200) : PanelStyle::secondary(this);
    const QRectF box = r.adjusted(8, 0, -8, 0);
    struct Line {
        QString text;
        QFont font;
        QColor color;
        double height;
    };
    QList<Line> lines;
    lines << Line{weekdayText_, PanelStyle::font(12, today ? QFont::Bold : QFont::DemiBold),
                  hasWeather ? over
                             : (today ? PanelStyle::accentText(this) : PanelStyle::secondary(this)),
                  15};
    lines << Line{dayText_, PanelStyle::font(11, today ? QFont::Bold : QFont::DemiBold), secondary,
                  14};
    double total = 0;
    for (const auto& l : lines)
        total += l.height + 3;
    const double slot = 36;
    if (forecast_)
        total += slot + 3 + 18 + 3 + (forecast_->conditionDescription ? 14 + 3 : 0);
    else
        total += 40 + 3 + 28 + 3;
    total += 7;
    double y = r.center().y() - total / 2;
    auto draw = [&](const QString& text, const QFont& font, const QColor& color, double height,
                    int flags = Qt::AlignHCenter | Qt::AlignVCenter) {
        p.setFont(font);
        p.setPen(color);
        const QFontMetricsF metrics(font);
        p.drawText(QRectF(box.left(), y, box.width(), height), flags,
                   metrics.elidedText(text, Qt::ElideRight, box.width()));
        y += height + 3;
    };
    for (const auto& l : lines)
        draw(l.text, l.font, l.color, l.height);
    if (forecast_) {
        const QRectF slotRect(r.center().x() - 24, y, 48, slot);
        setCardSceneFocus(this, slotRect);
        const QString symbol = forecast_->symbolName.isEmpty() ? QString() : forecast_->symbolName;
        const QColor ink = forecast_->symbolName.isEmpty() ? PanelStyle::tertiary(this) : over;
        if (symbol.isEmpty()) {
            paintSlotPlaceholder(p, slotRect.center(), 36 * 0.7, ink);
        } else {
            const QPixmap glyph =
                Platform::symbolPixmap(symbol, QSize(30, 30), ink, devicePixelRatioF());
            p.drawPixmap(QPointF(slotRect.center().x() - 15, slotRect.center().y() - 15), glyph);
        }
        y += slot + 3;
        const auto unit = context_.weather->unit();
        draw(WeatherForecastKit::TemperatureUnits::text(unit, forecast_->highCelsius) +
                 QStringLiteral(" / ") +
                 WeatherForecastKit::TemperatureUnits::text(unit, forecast_->lowCelsius),
             PanelStyle::font(14, QFont::DemiBold, true),
             hasWeather ? over : PanelStyle::primary(this), 18);
        if (forecast_->conditionDescription)
            draw(*forecast_->conditionDescription, PanelStyle::font(11), secondary, 14);
    } else {
        draw(wcText(date_, "d"), PanelStyle::font(34, today ? QFont::Bold : QFont::DemiBold, true),
             PanelStyle::primary(this), 40);
        p.setFont(PanelStyle::font(11));
        p.setPen(PanelStyle::secondary(this));
        p.drawText(QRectF(box.left(), y, box.width(), 28), Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("No forecast available"));
        y += 28 + 3;
    }
    const int dots = std::min(timedEvents_, 3);
    if (dots > 0) {
        p.setPen(Qt::NoPen);
        QColor dot = hasWeather ? over : PanelStyle::primary(this);
        dot.setAlphaF(0.85);
        p.setBrush(dot);
        const double rowWidth = dots * 5 + (dots - 1) * 3;
        for (int i = 0; i < dots; ++i)
            p.drawEllipse(QRectF(r.center().x() - rowWidth / 2 + i * 8, y + 1, 5, 5));
    }
}
