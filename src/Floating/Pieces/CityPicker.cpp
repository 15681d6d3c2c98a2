#include "Floating/Pieces/CityPicker.h"

#include "Floating/Look/LookHelpers.h"
#include "Floating/Panels/PanelDecoration.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using CitySearchKit::CitySearch;
using CitySearchKit::CitySuggestion;
using Kind = CitySearch::Phase::Kind;

// Row

CityPicker::Row::Row(CityPicker& picker, int index, QWidget* parent)
    : QWidget(parent), picker_(picker), index_(index), suggestion_(picker.rows().at(index))
{
    setAccessibleName(suggestion_.fullName());
    setAttribute(Qt::WA_Hover);
}

bool CityPicker::Row::isHighlighted() const
{
    return picker_.highlighted() == index_;
}

QColor CityPicker::Row::primaryColor() const
{
    return isHighlighted() ? QColor(Qt::white) : PanelDecoration::primaryLabel(this);
}

QColor CityPicker::Row::secondaryColor() const
{
    if (!isHighlighted())
        return PanelDecoration::secondaryLabel(this);
    QColor secondary = Qt::white;
    secondary.setAlphaF(0.85);
    return secondary;
}

void CityPicker::Row::paintEvent(QPaintEvent*)
{
    if (!isHighlighted())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 5, 5);
    painter.fillPath(shape, picker_.highlightColor());
}

void CityPicker::Row::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        picker_.pick(suggestion_);
}

void CityPicker::Row::enterEvent(QEnterEvent*)
{
    // Rows are rebuilt when the highlight moves: leave this event first. Leaving a row
    // changes nothing.
    QTimer::singleShot(0, &picker_, [picker = QPointer<CityPicker>(&picker_), index = index_] {
        if (picker && picker->isListEnabled())
            picker->setHighlighted(index);
    });
}

// CityPicker

CityPicker::CityPicker(const QString& placeholder, int activityWidth, List list, QWidget* parent)
    : QWidget(parent), listKind_(list)
{
    search_ = new CitySearch(this);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(8);

    auto* fieldRow = new QHBoxLayout;
    fieldRow->setSpacing(8);
    field_ = new QLineEdit(this);
    field_->setPlaceholderText(placeholder);
    field_->setAccessibleName(placeholder);
    field_->installEventFilter(this);
    fieldRow->addWidget(field_, 1);
    auto* busy = new QProgressBar(this);
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(activityWidth, 8);
    activity_ = busy;
    fieldRow->addWidget(activity_, 0, Qt::AlignVCenter);
    column_->addLayout(fieldRow);

    status_ = new QLabel(this);
    status_->setFont(PanelDecoration::captionFont());
    status_->setWordWrap(true);
    // The hint colour of whatever palette the picker is drawn in, now and after the desktop
    // switches: a grey fixed while it was built read at 2:1 on the dark popover.
    status_->setForegroundRole(QPalette::PlaceholderText);
    column_->addWidget(status_);

    if (list == List::scrolling) {
        auto* area = new QScrollArea(this);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list_ = area;
        column_->addWidget(list_, 1);
    } else {
        list_ = new QWidget(this);
        listLayout_ = new QVBoxLayout(list_);
        listLayout_->setContentsMargins(0, 0, 0, 0);
        listLayout_->setSpacing(0);
        column_->addWidget(list_);
    }

    connect(field_, &QLineEdit::textChanged, search_, &CitySearch::setQuery);
    connect(search_, &CitySearch::queryChanged, this, [this] {
        if (field_->text() != search_->query())
            field_->setText(search_->query());
    });
    connect(search_, &CitySearch::suggestionsChanged, this, &CityPicker::takeSuggestions);
    connect(search_, &CitySearch::phaseChanged, this, &CityPicker::refresh);
}

QList<CitySuggestion> CityPicker::rows() const
{
    return search_->suggestions().mid(0, maximumRows);
}

QString CityPicker::noMatchText(const QString& query)
{
    return QStringLiteral("No matching cities found for “") + query + QStringLiteral("”.");
}

bool CityPicker::isActivityShown() const
{
    return !activity_->isHidden();
}

bool CityPicker::isListEnabled() const
{
    return list_->isEnabled();
}

void CityPicker::addAboveStatus(QWidget* widget)
{
    column_->insertWidget(column_->indexOf(status_), widget);
}

void CityPicker::addBelowStatus(QWidget* widget)
{
    column_->insertWidget(column_->indexOf(status_) + 1, widget);
}

void CityPicker::takeSuggestions()
{
    highlighted_ = search_->suggestions().isEmpty() ? std::nullopt : std::optional<int>(0);
    suggestionsArrived();
    rebuildRows();
    refresh();
}

void CityPicker::setHighlighted(std::optional<int> index)
{
    if (highlighted_ == index)
        return;
    highlighted_ = index;
    rebuildRows();
}

void CityPicker::refresh()
{
    activity_->setVisible(search_->phase().kind == Kind::searching || isBusy());
    const QString status = statusText();
    status_->setText(status);
    status_->setVisible(!status.isEmpty());
    list_->setEnabled(!isBusy());
    refreshed();
}

void CityPicker::rebuildRows()
{
    const auto shown = rows();
    if (listKind_ == List::scrolling) {
        rowWidgets_.clear();
        auto* body = new QWidget;
        auto* stack = new QVBoxLayout(body);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(0);
        for (int i = 0; i < shown.size(); ++i) {
            Row* row = makeRow(i, body);
            rowWidgets_.append(row);
            stack->addWidget(row);
        }
        stack->addStretch(1);
        static_cast<QScrollArea*>(list_)->setWidget(body); // deletes the previous rows
    } else {
        for (Row* row : std::exchange(rowWidgets_, {}))
            row->deleteLater();
        for (int i = 0; i < shown.size(); ++i) {
            Row* row = makeRow(i, list_);
            rowWidgets_.append(row);
            listLayout_->addWidget(row);
        }
    }
    list_->setVisible(!shown.isEmpty());
}

bool CityPicker::move(int step)
{
    const qsizetype count = rows().size();
    if (count == 0)
        return false;
    const qsizetype target =
        highlighted_ ? *highlighted_ + step : (step > 0 ? step - 1 : count + step);
    setHighlighted(int(std::clamp<qsizetype>(target, 0, count - 1)));
    return true;
}

void CityPicker::pickHighlighted()
{
    const auto shown = rows();
    if (highlighted_ && *highlighted_ >= 0 && *highlighted_ < shown.size())
        pick(shown.at(*highlighted_));
}

bool CityPicker::eventFilter(QObject* watched, QEvent* event)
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
        default:
            return fieldKeyPressed(key);
        }
    }
    return QWidget::eventFilter(watched, event);
}
