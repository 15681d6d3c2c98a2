#include "Weather/WeatherCityPicker.h"

#include "Floating/Look/PanelDecoration.h"
#include "Weather/WeatherModel.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

using CitySearchKit::CitySearch;
using CitySearchKit::CitySuggestion;
using Kind = CitySearch::Phase::Kind;

namespace {

void colour(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// One suggestion: its name and, when there is one, its region and country; highlighted on
// the accent colour. A click picks it, the pointer entering it highlights it.
class SuggestionRow final : public QWidget {
public:
    SuggestionRow(WeatherCityPicker& picker, int index, const CitySuggestion& suggestion,
                  bool highlighted, QWidget* parent)
        : QWidget(parent), picker_(picker), index_(index), suggestion_(suggestion),
          highlighted_(highlighted)
    {
        setAccessibleName(suggestion.fullName());
        setAttribute(Qt::WA_Hover);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(8, 4, 8, 4);
        column->setSpacing(1);
        auto* name = new QLabel(suggestion.name, this);
        colour(name, highlighted ? QColor(Qt::white) : PanelDecoration::primaryLabel(this));
        column->addWidget(name);
        if (!suggestion.detail.isEmpty()) {
            auto* detail = new QLabel(suggestion.detail, this);
            detail->setFont(PanelDecoration::captionFont());
            QColor secondary = Qt::white;
            secondary.setAlphaF(0.85);
            colour(detail, highlighted ? secondary : PanelDecoration::secondaryLabel(this));
            column->addWidget(detail);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!highlighted_)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 5, 5);
        painter.fillPath(shape, PanelDecoration::theme(this).accent());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            picker_.pick(suggestion_);
    }
    void enterEvent(QEnterEvent*) override
    {
        // Rows are rebuilt when the highlight moves: leave this event first.
        QTimer::singleShot(0, &picker_,
                           [picker = QPointer<WeatherCityPicker>(&picker_), index = index_] {
                               if (picker && picker->isListEnabled())
                                   picker->setHighlighted(index);
                           });
    }

private:
    WeatherCityPicker& picker_;
    int index_;
    CitySuggestion suggestion_;
    bool highlighted_;
};

} // namespace

WeatherCityPicker::WeatherCityPicker(WeatherModel& model, QWidget* parent)
    : QWidget(parent), model_(model)
{
    search_ = new CitySearch(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* fieldRow = new QHBoxLayout;
    fieldRow->setSpacing(8);
    field_ = new QLineEdit(this);
    field_->setPlaceholderText(QStringLiteral("Choose a City"));
    field_->setAccessibleName(QStringLiteral("Choose a City"));
    field_->installEventFilter(this);
    PanelDecoration::testFrame(field_, QStringLiteral("weather.cityField"));
    fieldRow->addWidget(field_, 1);
    auto* busy = new QProgressBar(this);
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(24, 8);
    activity_ = busy;
    fieldRow->addWidget(activity_, 0, Qt::AlignVCenter);
    column->addLayout(fieldRow);

    status_ = new QLabel(this);
    status_->setFont(PanelDecoration::captionFont());
    status_->setWordWrap(true);
    colour(status_, PanelDecoration::secondaryLabel(this));
    column->addWidget(status_);

    list_ = new QWidget(this);
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(0);
    column->addWidget(list_);

    connect(field_, &QLineEdit::textChanged, search_, &CitySearch::setQuery);
    connect(search_, &CitySearch::queryChanged, this, [this] {
        if (field_->text() != search_->query())
            field_->setText(search_->query());
    });
    connect(search_, &CitySearch::suggestionsChanged, this, &WeatherCityPicker::suggestionsArrived);
    connect(search_, &CitySearch::phaseChanged, this, &WeatherCityPicker::refresh);
    connect(&model_, &WeatherModel::resolvingChanged, this, &WeatherCityPicker::refresh);
    rebuildRows();
    refresh();
}

QList<CitySuggestion> WeatherCityPicker::rows() const
{
    return search_->suggestions().mid(0, maximumRows);
}

QString WeatherCityPicker::statusText() const
{
    const CitySearch::Phase& phase = search_->phase();
    if (phase.kind == Kind::failed)
        return QStringLiteral("City search isn't available right now: ") + phase.message;
    if (search_->isEmptyResult()) {
        QString query = search_->query();
        while (!query.isEmpty() && (query.front() == u' ' || query.front() == u'\t'))
            query.remove(0, 1);
        while (!query.isEmpty() && (query.back() == u' ' || query.back() == u'\t'))
            query.chop(1);
        return QStringLiteral("No matching cities found for “") + query + QStringLiteral("”.");
    }
    return {};
}

bool WeatherCityPicker::isActivityShown() const
{
    return !activity_->isHidden();
}

bool WeatherCityPicker::isListEnabled() const
{
    return list_->isEnabled();
}

void WeatherCityPicker::suggestionsArrived()
{
    highlighted_ = search_->suggestions().isEmpty() ? std::nullopt : std::optional<int>(0);
    rebuildRows();
    refresh();
}

void WeatherCityPicker::setHighlighted(std::optional<int> index)
{
    if (highlighted_ == index)
        return;
    highlighted_ = index;
    rebuildRows();
}

void WeatherCityPicker::refresh()
{
    activity_->setVisible(search_->phase().kind == Kind::searching || model_.isResolvingCity());
    const QString status = statusText();
    status_->setText(status);
    status_->setVisible(!status.isEmpty());
    list_->setEnabled(!model_.isResolvingCity());
}

void WeatherCityPicker::rebuildRows()
{
    for (QWidget* row : std::exchange(rowWidgets_, {}))
        row->deleteLater();
    const auto shown = rows();
    for (int i = 0; i < shown.size(); ++i) {
        auto* row = new SuggestionRow(*this, i, shown.at(i), highlighted_ == i, list_);
        PanelDecoration::testFrame(row, QStringLiteral("weather.cityRow.%1").arg(i));
        rowWidgets_.append(row);
        listLayout_->addWidget(row);
    }
    list_->setVisible(!shown.isEmpty());
}

bool WeatherCityPicker::move(int delta)
{
    const qsizetype count = rows().size();
    if (count == 0)
        return false;
    const qsizetype target =
        highlighted_ ? *highlighted_ + delta : (delta >= 1 ? delta - 1 : count + delta);
    setHighlighted(int(std::clamp<qsizetype>(target, 0, count - 1)));
    return true;
}

void WeatherCityPicker::pickHighlighted()
{
    const auto shown = rows();
    if (highlighted_ && *highlighted_ >= 0 && *highlighted_ < shown.size())
        pick(shown.at(*highlighted_));
}

void WeatherCityPicker::pick(const CitySuggestion& suggestion)
{
    if (model_.isResolvingCity())
        return;
    QPointer<WeatherCityPicker> self(this);
    model_.useCity(suggestion, *search_, [self](bool used) {
        if (self && used)
            self->search_->setQuery(QString());
    });
    refresh();
}

bool WeatherCityPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Down:
            return move(1);
        case Qt::Key_Up:
            return move(-1);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            pickHighlighted();
            return true;
        case Qt::Key_Escape:
            if (search_->query().isEmpty()) {
                event->ignore();
                return false;
            }
            search_->setQuery(QString());
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
