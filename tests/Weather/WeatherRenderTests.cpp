// Renders the weather list panel with the recorded Lisbon forecast beside the skies of its
// days, offscreen: written to docs/ for the README when TOLVANE_RENDER_DOCS is set, otherwise
// to a scratch folder.

#include "WeatherTestSupport.h"

#include "Weather/WeatherListView.h"
#include "Weather/WeatherSceneBackground.h"
#include "WeatherForecastKit/WeatherDayFormatting.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace WeatherForecastKit;

namespace {

class WeatherRenderTest : public WeatherTest {
protected:
    void SetUp() override
    {
        WeatherTest::SetUp();
        setEnv(QStringLiteral("APP_STORE"), scratch.filePath(QStringLiteral("store")));
    }
    QString folder() const
    {
        return qEnvironmentVariableIsSet("TOLVANE_RENDER_DOCS") ? QStringLiteral(TOLVANE_DOCS_DIR)
                                                                : scratch.path();
    }
};

TEST_F(WeatherRenderTest, RendersThePanelAndItsDaysSkiesIntoTheDocs)
{
    const auto parsed = OpenMeteoForecast::parse(fixture());
    ASSERT_TRUE(std::holds_alternative<OpenMeteoForecast::Forecast>(parsed));
    auto forecast = std::get<OpenMeteoForecast::Forecast>(parsed);
    forecast.current.locationName = QStringLiteral("Lisbon");
    const QTimeZone zone(forecast.timeZoneIdentifier.toUtf8());
    sim.clock->nowValue = dateTime(forecast.current.asOf);

    WeatherModel model;
    model.setForTesting(forecast.current, forecast.daily, forecast.hourly, zone);
    WeatherListView view(model);
    view.resize(320, 520);
    view.show();
    QApplication::processEvents();
    const QPixmap panel = view.grab();
    ASSERT_FALSE(panel.isNull());

    // The days and hours as the combined panel's cards show them: days 112 × 156 (unit 30,
    // corner 18), hours 92 × 122 (unit 22, corner 14), each with a seed from its date.
    struct Sky {
        QString symbol;
        QString title;
        QString detail;
        QSizeF size;
        double unit;
        double corner;
        double seed;
    };
    const auto seedOf = [](ReferenceDate date) {
        return std::fmod(double(dateTime(date).toSecsSinceEpoch()) / 3600, 97) * 1.37;
    };
    QList<Sky> days;
    for (const DailyForecastDay& day : forecast.daily)
        days.append({day.symbolName,
                     WeatherDayFormatting::label(day.date, zone, sim.clock->nowValue),
                     TemperatureUnits::text(model.unit(), day.highCelsius) + QStringLiteral(" / ") +
                         TemperatureUnits::text(model.unit(), day.lowCelsius),
                     QSizeF(112, 156), 30, 18, seedOf(day.date)});
    QList<Sky> hours;
    for (const HourlyForecastHour& hour : forecast.hourly)
        hours.append({hour.symbolName,
                      dateTime(hour.date).toTimeZone(zone).toString(QStringLiteral("HH:mm")),
                      TemperatureUnits::text(model.unit(), hour.temperatureCelsius),
                      QSizeF(92, 122), 22, 14, seedOf(hour.date)});
    ASSERT_FALSE(days.isEmpty());
    ASSERT_FALSE(hours.isEmpty());

    const int gap = 12;
    const auto rowWidth = [gap](const QList<Sky>& row) {
        return int(row.size() * (row.first().size.width() + gap)) - gap;
    };
    const int skiesWidth = std::max(rowWidth(days), rowWidth(hours));
    const int ratio = 2;
    QImage picture(QSize(24 + 320 + 24 + skiesWidth + 24, 24 + 520 + 24) * ratio,
                   QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(QColor(0x6b, 0x7a, 0x8f));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath panelShape;
    panelShape.addRoundedRect(QRectF(24, 24, 320, 520), 12, 12);
    p.fillPath(panelShape, view.palette().window());
    p.drawPixmap(QRectF(24, 24, 320, 520), panel, QRectF(panel.rect()));

    QFont label = view.font();
    label.setPointSizeF(11);
    label.setWeight(QFont::DemiBold);
    double top = 24 + (520 - (156 + gap + 122)) / 2.0;
    for (const QList<Sky>* row : {&days, &hours}) {
        double left = 24 + 320 + 24;
        for (const Sky& sky : *row) {
            WeatherSceneBackground scene(sky.symbol, sky.unit, sky.size,
                                         QRectF(sky.size.width() / 2 - sky.unit,
                                                sky.size.height() / 3 - sky.unit * 0.5,
                                                2 * sky.unit, 2 * sky.unit),
                                         sky.corner, false, sky.seed);
            scene.resize(sky.size.toSize());
            QImage image(sky.size.toSize() * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            scene.render(&image, {}, {}, QWidget::DrawChildren);
            EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255)
                << sky.symbol.toStdString() << " has its sky";

            const QRectF at(QPointF(left, top), sky.size);
            p.drawImage(at, image);
            p.setPen(Qt::white);
            p.setFont(label);
            p.drawText(at.adjusted(10, 8, -10, -8), Qt::AlignLeft | Qt::AlignTop, sky.title);
            p.drawText(at.adjusted(10, 8, -10, -8), Qt::AlignLeft | Qt::AlignBottom, sky.detail);
            left += sky.size.width() + gap;
        }
        top += row->first().size.height() + gap;
    }
    p.end();
    ASSERT_TRUE(QDir().mkpath(folder()));
    ASSERT_TRUE(picture.save(QDir(folder()).filePath(QStringLiteral("weather-panel.png"))));
}

} // namespace
