#include "Weather/WeatherCityPicker.h"

#include "Floating/Look/LookHelpers.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Weather/WeatherModel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

using CitySearchKit::CitySearch;
using CitySearchKit::CitySuggestion;
using Kind = CitySearch::Phase::Kind;
using LookHelpers::colour;

namespace {

// One suggestion: its name and, when there is one, its region and country.
class SuggestionRow final : public CityPicker::Row {
public:
    SuggestionRow(CityPicker& picker, int index, QWidget* parent) : Row(picker, index, parent)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(8, 4, 8, 4);
        column->setSpacing(1);
        auto* name = new QLabel(suggestion().name, this);
        name->setTextFormat(Qt::PlainText);
        colour(name, primaryColor());
        column->addWidget(name);
        if (!suggestion().detail.isEmpty()) {
            auto* detail = new QLabel(suggestion().detail, this);
            detail->setTextFormat(Qt::PlainText);
            detail->setFont(PanelDecoration::captionFont());
            colour(detail, secondaryColor());
            column->addWidget(detail);
        }
    }
};

} // namespace

WeatherCityPicker::WeatherCityPicker(WeatherModel& model, QWidget* parent)
    : CityPicker(QStringLiteral("Choose a City"), 24, List::plain, parent), model_(model)
{
    PanelDecoration::testFrame(field(), QStringLiteral("weather.cityField"));
    connect(&model_, &WeatherModel::resolvingChanged, this, &WeatherCityPicker::refresh);
    rebuildRows();
    refresh();
}

CityPicker::Row* WeatherCityPicker::makeRow(int index, QWidget* parent)
{
    auto* row = new SuggestionRow(*this, index, parent);
    PanelDecoration::testFrame(row, QStringLiteral("weather.cityRow.%1").arg(index));
    return row;
}

bool WeatherCityPicker::isBusy() const
{
    return model_.isResolvingCity();
}

QColor WeatherCityPicker::highlightColor() const
{
    return PanelDecoration::theme(this).accent();
}

QString WeatherCityPicker::statusText() const
{
    const CitySearch::Phase& phase = search().phase();
    if (phase.kind == Kind::failed)
        return QStringLiteral("City search isn't available right now: ") + phase.message;
    if (search().isEmptyResult()) {
        // Only spaces and tabs are trimmed from what the user typed.
        QString query = search().query();
        while (!query.isEmpty() && (query.front() == u' ' || query.front() == u'\t'))
            query.remove(0, 1);
        while (!query.isEmpty() && (query.back() == u' ' || query.back() == u'\t'))
            query.chop(1);
        return noMatchText(query);
    }
    return {};
}

void WeatherCityPicker::pick(const CitySuggestion& suggestion)
{
    if (model_.isResolvingCity())
        return;
    QPointer<WeatherCityPicker> self(this);
    model_.useCity(suggestion, search(), [self](bool used) {
        if (self && used)
            self->search().setQuery(QString());
    });
    refresh();
}

bool WeatherCityPicker::fieldKeyPressed(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    if (search().query().isEmpty()) {
        event->ignore();
        return false;
    }
    search().setQuery(QString());
    return true;
}
