#include "WorldClock/WorldClockCityPicker.h"

#include "Floating/Look/PanelDecoration.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"
#include "WorldClock/WorldClockModel.h"
#include "WorldClockKit/WorldClockCityRules.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

using CitySearchKit::CitySearch;
using CitySearchKit::CitySuggestion;
using Kind = CitySearch::Phase::Kind;

namespace {

QWidget* warningRow(QLabel*& text, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* icon = new QLabel(row);
    icon->setPixmap(row->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(12, 12));
    text = new QLabel(row);
    text->setWordWrap(true);
    text->setFont(PanelDecoration::captionFont());
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addWidget(text, 1);
    return row;
}

void colour(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

// Row

WorldClockCityPicker::Row::Row(WorldClockCityPicker& picker, int index, QWidget* parent)
    : QWidget(parent), picker_(picker), index_(index)
{
    const CitySuggestion suggestion = picker.rows().at(index);
    setAccessibleName(suggestion.fullName());
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    name_ = new QLabel(suggestion.name, this);
    texts->addWidget(name_);
    if (!suggestion.detail.isEmpty()) {
        detail_ = new QLabel(suggestion.detail, this);
        detail_->setFont(PanelDecoration::captionFont());
        texts->addWidget(detail_);
    }
    zone_ = new QLabel(picker.timeZoneText(suggestion), this);
    QFont small = PanelDecoration::captionFont();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    zone_->setFont(small);
    texts->addWidget(zone_);
    row->addLayout(texts, 1);
    row->addSpacing(8);

    added_ = new QWidget(this);
    auto* addedRow = new QHBoxLayout(added_);
    addedRow->setContentsMargins(0, 0, 0, 0);
    addedRow->setSpacing(3);
    auto* check = new QLabel(added_);
    auto* addedText = new QLabel(QStringLiteral("Added"), added_);
    addedText->setFont(PanelDecoration::captionFont());
    addedRow->addWidget(check);
    addedRow->addWidget(addedText);
    added_->setVisible(picker.isAlreadyShown(suggestion));
    row->addWidget(added_, 0, Qt::AlignTop);

    // Colours of a highlighted row: white, and white at 0.85 for the secondary texts.
    const bool highlighted = isHighlighted();
    QColor primary = highlighted ? QColor(Qt::white) : PanelDecoration::primaryLabel(this);
    QColor secondary = PanelDecoration::secondaryLabel(this);
    if (highlighted) {
        secondary = Qt::white;
        secondary.setAlphaF(0.85);
    }
    colour(name_, primary);
    for (QLabel* l : {detail_, zone_, addedText}) {
        if (l)
            colour(l, secondary);
    }
    check->setPixmap(Platform::symbolPixmap(QStringLiteral("checkmark"), QSize(11, 11), secondary,
                                            devicePixelRatioF()));
}

QString WorldClockCityPicker::Row::nameText() const
{
    return name_->text();
}

QString WorldClockCityPicker::Row::detailText() const
{
    return detail_ ? detail_->text() : QString();
}

QString WorldClockCityPicker::Row::timeZoneText() const
{
    return zone_->text();
}

bool WorldClockCityPicker::Row::showsAdded() const
{
    return !added_->isHidden();
}

bool WorldClockCityPicker::Row::isHighlighted() const
{
    return picker_.highlighted() == index_;
}

void WorldClockCityPicker::Row::paintEvent(QPaintEvent*)
{
    if (!isHighlighted())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 5, 5);
    painter.fillPath(shape, palette().color(QPalette::Highlight));
}

void WorldClockCityPicker::Row::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    const auto rows = picker_.rows();
    if (index_ < rows.size())
        picker_.pick(rows.at(index_));
}

void WorldClockCityPicker::Row::enterEvent(QEnterEvent*)
{
    // Leaving a row changes nothing.
    if (isEnabled())
        QTimer::singleShot(0, &picker_,
                           [picker = &picker_, index = index_] { picker->setHighlighted(index); });
}

// WorldClockCityPicker

WorldClockCityPicker::WorldClockCityPicker(WorldClockModel& model, std::function<void()> onDone,
                                           QWidget* parent)
    : QWidget(parent), model_(model), onDone_(std::move(onDone))
{
    setFixedSize(pickerSize);
    search_ = new CitySearch(this);
    search_->setPrefetchLimit(prefetchLimit);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(8);
    field_ = new QLineEdit(this);
    field_->setPlaceholderText(QStringLiteral("Search for a City"));
    field_->setAccessibleName(QStringLiteral("Search for a City"));
    field_->installEventFilter(this);
    searchRow->addWidget(field_, 1);
    auto* busy = new QProgressBar(this);
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(28, 8);
    activity_ = busy;
    searchRow->addWidget(activity_, 0, Qt::AlignVCenter);
    column->addLayout(searchRow);

    messageRow_ = warningRow(messageLabel_, this);
    column->addWidget(messageRow_);
    status_ = new QLabel(this);
    status_->setFont(PanelDecoration::captionFont());
    status_->setWordWrap(true);
    colour(status_, PanelDecoration::secondaryLabel(this));
    column->addWidget(status_);
    failureRow_ = warningRow(failureLabel_, this);
    column->addWidget(failureRow_);
    for (QLabel* l : {messageLabel_, failureLabel_})
        colour(l, PanelDecoration::secondaryLabel(this));

    list_ = new QScrollArea(this);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setWidgetResizable(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(list_, 1);
    column->addStretch();

    connect(field_, &QLineEdit::textChanged, search_, &CitySearch::setQuery);
    connect(search_, &CitySearch::suggestionsChanged, this,
            &WorldClockCityPicker::suggestionsArrived);
    connect(search_, &CitySearch::phaseChanged, this, &WorldClockCityPicker::refresh);
    connect(search_, &CitySearch::resolvedChanged, this, &WorldClockCityPicker::rebuildRows);
    connect(&model, &WorldClockModel::zonesChanged, this, &WorldClockCityPicker::rebuildRows);
    rebuildRows();
    refresh();
}

QList<CitySuggestion> WorldClockCityPicker::rows() const
{
    return search_->suggestions().mid(0, maximumRows);
}

bool WorldClockCityPicker::isAlreadyShown(const CitySuggestion& suggestion) const
{
    const auto it = search_->resolvedByID().constFind(suggestion.id());
    if (it == search_->resolvedByID().constEnd() || !it->timeZoneIdentifier)
        return false;
    return WorldClockKit::WorldClockCityRules::isAlreadyShown(
        *it->timeZoneIdentifier, suggestion.name, it->latitude, it->longitude, model_.zones());
}

QString WorldClockCityPicker::timeZoneText(const CitySuggestion& suggestion) const
{
    const QString waiting = QStringLiteral("Time zone…");
    const auto it = search_->resolvedByID().constFind(suggestion.id());
    if (it == search_->resolvedByID().constEnd() || !it->timeZoneIdentifier)
        return waiting;
    return WorldClockKit::WorldClockCityRules::timeZoneDescription(
               *it->timeZoneIdentifier, Platform::clock().now(), QLocale())
        .value_or(waiting);
}

QString WorldClockCityPicker::statusText() const
{
    const CitySearch::Phase& phase = search_->phase();
    switch (phase.kind) {
    case Kind::idle:
        return QStringLiteral("Type part of a city name, like “San” or “Tir”.");
    case Kind::results:
        if (search_->suggestions().isEmpty())
            return QStringLiteral("No matching cities found for “") + search_->query().trimmed() +
                   QStringLiteral("”.");
        return {};
    case Kind::searching:
    case Kind::failed:
        break;
    }
    return {};
}

bool WorldClockCityPicker::isActivityShown() const
{
    return !activity_->isHidden();
}

bool WorldClockCityPicker::isListEnabled() const
{
    return list_->isEnabled();
}

void WorldClockCityPicker::suggestionsArrived()
{
    highlighted_ = search_->suggestions().isEmpty() ? std::nullopt : std::optional<int>(0);
    message_.reset();
    rebuildRows();
    refresh();
}

void WorldClockCityPicker::setHighlighted(std::optional<int> index)
{
    if (highlighted_ == index)
        return;
    highlighted_ = index;
    rebuildRows();
}

void WorldClockCityPicker::refresh()
{
    const CitySearch::Phase& phase = search_->phase();
    activity_->setVisible(phase.kind == Kind::searching || isAdding_);
    messageRow_->setVisible(message_.has_value());
    messageLabel_->setText(message_.value_or(QString()));
    const QString status = statusText();
    status_->setText(status);
    status_->setVisible(!status.isEmpty());
    failureRow_->setVisible(phase.kind == Kind::failed);
    failureLabel_->setText(QStringLiteral("City search isn't available right now: ") +
                           phase.message);
    list_->setVisible(!rows().isEmpty());
    list_->setEnabled(!isAdding_);
}

void WorldClockCityPicker::rebuildRows()
{
    rowWidgets_.clear();
    auto* body = new QWidget;
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    const auto shown = rows();
    for (int i = 0; i < shown.size(); ++i) {
        auto* row = new Row(*this, i, body);
        rowWidgets_.append(row);
        stack->addWidget(row);
    }
    stack->addStretch(1);
    list_->setWidget(body); // deletes the previous rows
    listBody_ = body;
    list_->setVisible(!shown.isEmpty());
}

bool WorldClockCityPicker::move(int step)
{
    const qsizetype count = rows().size();
    if (count == 0)
        return false;
    const qsizetype target =
        highlighted_ ? *highlighted_ + step : (step > 0 ? step - 1 : count + step);
    setHighlighted(int(std::clamp<qsizetype>(target, 0, count - 1)));
    return true;
}

void WorldClockCityPicker::chooseHighlighted()
{
    const auto shown = rows();
    if (highlighted_ && *highlighted_ >= 0 && *highlighted_ < shown.size())
        pick(shown.at(*highlighted_));
}

void WorldClockCityPicker::pick(const CitySuggestion& suggestion)
{
    if (isAdding_)
        return;
    isAdding_ = true;
    message_.reset();
    refresh();
    // The model is the look-up's context: a picker closed meanwhile still adds the city.
    QPointer<WorldClockCityPicker> self(this);
    QPointer<WorldClockModel> model(&model_);
    search_->resolve(
        suggestion, &model_, [self, model, suggestion](const CitySearch::Resolution& r) {
            std::optional<QString> message;
            bool added = false;
            if (!r.ok()) {
                message = QStringLiteral("Couldn't look up ") + suggestion.fullName() +
                          QStringLiteral(": ") + r.errorDescription;
            } else if (model) {
                using ResultKind = WorldClockModel::AddCityResult::Kind;
                switch (model->addCity(suggestion, *r.city).kind) {
                case ResultKind::added:
                    added = true;
                    break;
                case ResultKind::alreadyShown:
                    message = suggestion.fullName() + QStringLiteral(" is already in World Clock.");
                    break;
                case ResultKind::noTimeZone:
                    message = QStringLiteral("Couldn't get a time zone for ") +
                              suggestion.fullName() + QStringLiteral(".");
                    break;
                }
            }
            if (!self)
                return;
            self->message_ = message;
            self->isAdding_ = false;
            self->refresh();
            if (added && self->onDone_)
                self->onDone_();
        });
}

bool WorldClockCityPicker::eventFilter(QObject* watched, QEvent* event)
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
            chooseHighlighted();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WorldClockCityPicker::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    field_->setFocus(Qt::OtherFocusReason);
}
