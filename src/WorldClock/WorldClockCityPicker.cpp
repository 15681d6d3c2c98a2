#include "WorldClock/WorldClockCityPicker.h"

#include "Floating/Look/LookHelpers.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"
#include "WorldClock/WorldClockModel.h"
#include "WorldClockKit/WorldClockCityRules.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QVBoxLayout>

using CitySearchKit::CitySearch;
using CitySearchKit::CitySuggestion;
using Kind = CitySearch::Phase::Kind;
using LookHelpers::colour;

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

} // namespace

// Row

WorldClockCityPicker::Row::Row(WorldClockCityPicker& picker, int index, QWidget* parent)
    : CityPicker::Row(picker, index, parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    name_ = new QLabel(suggestion().name, this);
    name_->setTextFormat(Qt::PlainText);
    texts->addWidget(name_);
    if (!suggestion().detail.isEmpty()) {
        detail_ = new QLabel(suggestion().detail, this);
        detail_->setTextFormat(Qt::PlainText);
        detail_->setFont(PanelDecoration::captionFont());
        texts->addWidget(detail_);
    }
    zone_ = new QLabel(picker.timeZoneText(suggestion()), this);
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
    added_->setVisible(picker.isAlreadyShown(suggestion()));
    row->addWidget(added_, 0, Qt::AlignTop);

    const QColor secondary = secondaryColor();
    colour(name_, primaryColor());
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

// WorldClockCityPicker

WorldClockCityPicker::WorldClockCityPicker(WorldClockModel& model, std::function<void()> onDone,
                                           QWidget* parent)
    : CityPicker(QStringLiteral("Search for a City"), 28, List::scrolling, parent), model_(model),
      onDone_(std::move(onDone))
{
    setFixedSize(pickerSize);
    search().setPrefetchLimit(prefetchLimit);
    column()->setContentsMargins(12, 12, 12, 12);
    column()->addStretch();

    messageRow_ = warningRow(messageLabel_, this);
    addAboveStatus(messageRow_);
    failureRow_ = warningRow(failureLabel_, this);
    addBelowStatus(failureRow_);
    for (QLabel* l : {messageLabel_, failureLabel_})
        colour(l, PanelDecoration::secondaryLabel(this));

    connect(&search(), &CitySearch::resolvedChanged, this, &WorldClockCityPicker::rebuildRows);
    connect(&model, &WorldClockModel::zonesChanged, this, &WorldClockCityPicker::rebuildRows);
    rebuildRows();
    refresh();
}

QList<WorldClockCityPicker::Row*> WorldClockCityPicker::rowWidgets() const
{
    QList<Row*> rows;
    for (CityPicker::Row* row : CityPicker::rowWidgets())
        rows.append(static_cast<Row*>(row));
    return rows;
}

CityPicker::Row* WorldClockCityPicker::makeRow(int index, QWidget* parent)
{
    return new Row(*this, index, parent);
}

QColor WorldClockCityPicker::highlightColor() const
{
    return palette().color(QPalette::Highlight);
}

bool WorldClockCityPicker::isAlreadyShown(const CitySuggestion& suggestion) const
{
    const auto it = search().resolvedByID().constFind(suggestion.id());
    if (it == search().resolvedByID().constEnd() || !it->timeZoneIdentifier)
        return false;
    return WorldClockKit::WorldClockCityRules::isAlreadyShown(
        *it->timeZoneIdentifier, suggestion.name, it->latitude, it->longitude, model_.zones());
}

QString WorldClockCityPicker::timeZoneText(const CitySuggestion& suggestion) const
{
    const QString waiting = QStringLiteral("Time zone…");
    const auto it = search().resolvedByID().constFind(suggestion.id());
    if (it == search().resolvedByID().constEnd() || !it->timeZoneIdentifier)
        return waiting;
    return WorldClockKit::WorldClockCityRules::timeZoneDescription(
               *it->timeZoneIdentifier, Platform::clock().now(), QLocale())
        .value_or(waiting);
}

QString WorldClockCityPicker::statusText() const
{
    const CitySearch::Phase& phase = search().phase();
    switch (phase.kind) {
    case Kind::idle:
        return QStringLiteral("Type part of a city name, like “San” or “Tir”.");
    case Kind::results:
        if (search().suggestions().isEmpty())
            return noMatchText(search().query().trimmed());
        return {};
    case Kind::searching:
    case Kind::failed:
        break;
    }
    return {};
}

void WorldClockCityPicker::refreshed()
{
    const CitySearch::Phase& phase = search().phase();
    messageRow_->setVisible(message_.has_value());
    messageLabel_->setText(message_.value_or(QString()));
    failureRow_->setVisible(phase.kind == Kind::failed);
    failureLabel_->setText(QStringLiteral("City search isn't available right now: ") +
                           phase.message);
    list()->setVisible(!rows().isEmpty());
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
    search().resolve(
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

void WorldClockCityPicker::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    field()->setFocus(Qt::OtherFocusReason);
}
