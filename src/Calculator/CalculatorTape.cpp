#include "Calculator/CalculatorTape.h"

#include "CalculatorKit/TapeFormatter.h"
#include "Floating/Look/DragPlate.h"
#include "Floating/Look/FloatingSurfaceStyles.h"
#include "Floating/Look/Motion.h"
#include "Floating/Panels/AppearancePalette.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Platform/Appearance.h"
#include "Platform/DragPasteboard.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"

#include <QApplication>
#include <QDrag>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {

QString separated(QString text, DecimalSeparator separator)
{
    if (separator == DecimalSeparator::comma)
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QFont sized(const QWidget* widget, int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// One line of a tape row. Wider than its room, it shows "…" where its text is cut, so that a
// long calculation never reads as a shorter, different one ("1 × 1.23456789 − …" for
// "9.87654321 × 1.23456789 − …"). It stays one line of a fixed height, so a new row or a new
// live line never lays the other rows out again.
class TapeLine final : public QLabel {
public:
    TapeLine(const QString& text, Qt::TextElideMode cut, QWidget* parent)
        : QLabel(parent), cut_(cut)
    {
        setAlignment(Qt::AlignRight);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setWholeText(text);
    }

    void setWholeText(const QString& text)
    {
        whole_ = text;
        fit();
    }
    const QString& wholeText() const { return whole_; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        fit();
    }
    void changeEvent(QEvent* event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            fit();
    }

private:
    void fit()
    {
        const QString shown =
            fontMetrics().elidedText(whole_, cut_, std::max(0, contentsRect().width()));
        if (shown != text())
            setText(shown);
    }
    QString whole_;
    Qt::TextElideMode cut_;
};

} // namespace

TapeHeaderButton::TapeHeaderButton(const QString& symbol, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol)
{
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(26, 24);
}

void TapeHeaderButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor ink = floatingSecondaryForeground(this, false);
    const QPixmap glyph = Platform::symbolPixmap(symbol_, QSize(14, 14), ink, devicePixelRatioF());
    painter.drawPixmap(QPointF((width() - 14) / 2.0, (height() - 14) / 2.0), glyph);
}

void TapeHeaderButton::mousePressEvent(QMouseEvent* event)
{
    pressAt_ = event->position().toPoint();
    QAbstractButton::mousePressEvent(event);
}

void TapeHeaderButton::mouseMoveEvent(QMouseEvent* event)
{
    if (dragText && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - pressAt_).manhattanLength() >=
            QApplication::startDragDistance()) {
        setDown(false);
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setText(dragText());
        drag->setMimeData(data);
        Platform::execDrag(*drag, Qt::CopyAction);
        return;
    }
    QAbstractButton::mouseMoveEvent(event);
}

CalculatorTape::CalculatorTape(std::function<void()> onCopy, std::function<void()> onClear,
                               Options options, QWidget* parent)
    : QWidget(parent), options_(options)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const bool floating = options.floating;
    auto* header = new QWidget(this);
    header->setFixedHeight(floating ? 34 : 26);
    auto* headerRow = new QHBoxLayout(header);
    if (floating)
        headerRow->setContentsMargins(14, 0, 14, 0);
    else
        headerRow->setContentsMargins(8, 0, 0, 0);
    headerRow->setSpacing(floating ? 2 : 0);
    auto* title = new QLabel(QStringLiteral("Tape"), header);
    title->setFont(sized(this, 11, QFont::DemiBold));
    title->setObjectName(QStringLiteral("tape.title"));
    headerRow->addWidget(title);
    headerRow->addStretch(1);
    copy_ = new TapeHeaderButton(QStringLiteral("doc.on.clipboard"), header);
    copy_->setToolTip(QStringLiteral("Copy Tape (or Drag It Out)"));
    copy_->setAccessibleName(QStringLiteral("Copy Tape"));
    copy_->dragText = [this] { return dragText(entries_, separator_); };
    connect(copy_, &QAbstractButton::clicked, this, [onCopy] {
        if (onCopy)
            onCopy();
    });
    clear_ = new TapeHeaderButton(QStringLiteral("trash"), header);
    clear_->setToolTip(QStringLiteral("Clear Tape"));
    clear_->setAccessibleName(QStringLiteral("Clear Tape"));
    connect(clear_, &QAbstractButton::clicked, this, [onClear] {
        if (onClear)
            onClear();
    });
    if (!floating) {
        copy_->setFixedSize(28, 24);
        clear_->setFixedSize(28, 24);
    }
    headerRow->addWidget(copy_);
    headerRow->addWidget(clear_);
    if (floating)
        floatingTestFrame(copy_, QStringLiteral("calculator.tape.copy"));
    column->addWidget(header);

    if (options.floating) {
        setFixedSize(196, 360);
        new FloatingWindowDrag(header);
        floatingTitleTint(header, FloatingShape::roundedRect(18));
        auto* rule = new QFrame(this);
        rule->setFixedHeight(1);
        rule->setStyleSheet(QStringLiteral("background: rgba(128,128,128,0.35); border: none;"));
        auto* ruleRow = new QHBoxLayout;
        ruleRow->setContentsMargins(10, 0, 10, 0);
        ruleRow->addWidget(rule);
        column->addLayout(ruleRow);
    } else {
        // The list panel's tape: a box on the window's secondary background, 132 high where
        // the panel has the room (a larger system font may take some of it).
        setMinimumHeight(listMinimumHeight);
        setMaximumHeight(listHeight);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        auto* rule = new QFrame(this);
        rule->setFixedHeight(1);
        rule->setStyleSheet(QStringLiteral("background: rgba(128,128,128,0.35); border: none;"));
        column->addWidget(rule);
    }

    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(floating ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    scroll_->setWidgetResizable(true);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    list_ = new QWidget;
    list_->setAutoFillBackground(false);
    listLayout_ = new QVBoxLayout(list_);
    const int inset = floating ? 12 : 8;
    listLayout_->setContentsMargins(inset, inset, inset, inset);
    listLayout_->setSpacing(floating ? 10 : 8);
    setClearScrollContent(scroll_, list_);
    column->addWidget(scroll_, 1);

    if (options.floating) {
        const auto style = FloatingSurfaces::calculatorTape;
        floatingSurface(this, style.cornerRadius, style.legibility);
    }
    rebuild({}, separator_);
    built_ = true;
    if (const auto& appearance = Platform::installed().appearance)
        connect(appearance.get(), &Platform::Appearance::changed, this, &CalculatorTape::recolour);
}

void CalculatorTape::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (options_.floating)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor window = palette().color(QPalette::Window);
    painter.setBrush(window.lightness() > 128 ? window.darker(104) : window.lighter(115));
    painter.setPen(QPen(QColor(128, 128, 128, 90), 1));
    painter.drawRoundedRect(box, listCornerRadius, listCornerRadius);
}

CalculatorTape::Row CalculatorTape::row(const TapeEntry& entry, DecimalSeparator separator)
{
    Row row;
    row.expression = separated(entry.expression(), separator);
    row.result = separated(entry.result(), separator);
    row.accessibleText = row.expression + QStringLiteral(" equals ") + row.result;
    return row;
}

QString CalculatorTape::dragText(const QList<TapeEntry>& entries, DecimalSeparator separator)
{
    return separated(TapeFormatter::text(entries), separator);
}

void CalculatorTape::setContent(const QList<TapeEntry>& entries, DecimalSeparator separator,
                                const QString& liveExpression)
{
    const DecimalSeparator shown = options_.floating ? separator : DecimalSeparator::period;
    if (built_ && entries == entries_ && shown == separator_ && liveExpression == live_)
        return;
    const QList<TapeEntry> before = entries_;
    const DecimalSeparator separatorBefore = separator_;
    entries_ = entries;
    separator_ = shown;
    live_ = liveExpression;
    rebuild(before, separatorBefore);
}

bool CalculatorTape::showsPlaceholder() const
{
    return entries_.isEmpty() && live_.isEmpty();
}

bool CalculatorTape::showsButtons() const
{
    return !entries_.isEmpty();
}

QString CalculatorTape::liveLine() const
{
    return live_;
}

void CalculatorTape::colourRow(QWidget* rowWidget) const
{
    // The rows sit in a scroll area with a style sheet of its own, so the panel's palette of
    // the appearance never reaches them: each text gets its colour here, and again when the
    // desktop's appearance changes.
    const auto appearance = FloatingEnvironment::colorAppearance(this);
    const auto colour = [](const QColor& c) {
        return QStringLiteral("color: %1;").arg(c.name(QColor::HexArgb));
    };
    if (auto* expression = rowWidget->findChild<QLabel*>(QStringLiteral("tape.expression")))
        expression->setStyleSheet(colour(FloatingStyle::secondaryLabel().resolve(appearance)));
    if (auto* result = rowWidget->findChild<QLabel*>(QStringLiteral("tape.result")))
        result->setStyleSheet(colour(FloatingStyle::primaryLabel().resolve(appearance)));
}

void CalculatorTape::recolour()
{
    for (QWidget* rowWidget : rowWidgets_)
        colourRow(rowWidget);
    if (placeholder_)
        placeholder_->setStyleSheet(
            QStringLiteral("color: %1;")
                .arg(FloatingStyle::placeholderLabel()
                         .resolve(FloatingEnvironment::colorAppearance(this))
                         .name(QColor::HexArgb)));
}

QWidget* CalculatorTape::makeRow(const TapeEntry& entry)
{
    const Row shown = row(entry, separator_);
    auto* rowWidget = new QWidget(list_);
    rowWidget->setAccessibleName(shown.accessibleText);
    auto* lines = new QVBoxLayout(rowWidget);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    // One line each, never wrapped (wrapping makes every change lay out the whole tape again).
    // An expression wider than the tape loses its start behind "…", as the display's line
    // does; a result keeps its first digits and its last (the point, the places, the exponent).
    auto* expression = new TapeLine(shown.expression, Qt::ElideLeft, rowWidget);
    expression->setObjectName(QStringLiteral("tape.expression"));
    expression->setFont(sized(this, 11));
    auto* rule = new QFrame(rowWidget);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: rgba(128,128,128,0.45); border: none;"));
    auto* result = new TapeLine(QStringLiteral("= ") + shown.result, Qt::ElideMiddle, rowWidget);
    result->setObjectName(QStringLiteral("tape.result"));
    result->setFont(sized(this, 13, QFont::DemiBold));
    lines->addWidget(expression);
    lines->addWidget(rule);
    lines->addWidget(result);
    colourRow(rowWidget);
    return rowWidget;
}

void CalculatorTape::makeFixedRows()
{
    placeholderBox_ = new QWidget(list_);
    auto* box = new QVBoxLayout(placeholderBox_);
    box->setContentsMargins(0, options_.floating ? 12 : 8, 0, 0);
    placeholder_ = new QLabel(placeholderText, placeholderBox_);
    placeholder_->setObjectName(QStringLiteral("tape.placeholder"));
    placeholder_->setWordWrap(true);
    placeholder_->setAlignment(Qt::AlignCenter);
    placeholder_->setFont(sized(this, 11));
    const QColor hint =
        FloatingStyle::placeholderLabel().resolve(FloatingEnvironment::colorAppearance(this));
    placeholder_->setStyleSheet(QStringLiteral("color: %1;").arg(hint.name(QColor::HexArgb)));
    box->addWidget(placeholder_);
    listLayout_->addWidget(placeholderBox_);

    liveLabel_ = new TapeLine(QString(), Qt::ElideLeft, list_);
    liveLabel_->setObjectName(QStringLiteral("tape.live"));
    liveLabel_->setFont(sized(this, 13, QFont::Medium));
    liveLabel_->setStyleSheet(
        QStringLiteral("color: %1;")
            .arg(FloatingEnvironment::toolTheme(this).accent().name(QColor::HexArgb)));
    listLayout_->addWidget(liveLabel_);
    listLayout_->addStretch(1);
}

void CalculatorTape::rebuild(const QList<TapeEntry>& before, DecimalSeparator separatorBefore)
{
    if (!placeholderBox_)
        makeFixedRows();
    // Usually one entry was added (or none): only the new rows are made, so a long tape costs
    // nothing per key. Anything else (a cleared tape, another separator) starts over.
    const bool extends = separatorBefore == separator_ && before.size() == rowWidgets_.size() &&
                         before.size() <= entries_.size() &&
                         std::equal(before.begin(), before.end(), entries_.begin());
    if (!extends) {
        for (QWidget* widget : rowWidgets_) {
            // Hidden at once: the deletion waits for the event loop.
            widget->hide();
            widget->deleteLater();
        }
        rowWidgets_.clear();
    }
    for (qsizetype i = rowWidgets_.size(); i < entries_.size(); ++i) {
        QWidget* rowWidget = makeRow(entries_[i]);
        // After the placeholder and the rows before it.
        listLayout_->insertWidget(static_cast<int>(1 + i), rowWidget);
        rowWidgets_.append(rowWidget);
    }
    placeholderBox_->setVisible(showsPlaceholder());
    static_cast<TapeLine*>(liveLabel_)->setWholeText(live_);
    liveLabel_->setAccessibleName(QStringLiteral("In progress: ") + live_);
    liveLabel_->setVisible(!live_.isEmpty());
    copy_->setVisible(showsButtons());
    clear_->setVisible(showsButtons());
    scrollToEnd();
}

void CalculatorTape::scrollToEnd()
{
    // After the new rows are laid out.
    QTimer::singleShot(0, this, [this] {
        if (!scroll_)
            return;
        QScrollBar* bar = scroll_->verticalScrollBar();
        if (!scrolling_)
            scrolling_ = new MotionValue(
                bar->value(), [bar](double value) { bar->setValue(qRound(value)); }, this);
        if (!isVisible()) {
            scrolling_->jumpTo(bar->maximum());
            return;
        }
        if (scrolling_->target() == bar->maximum() && scrolling_->isMoving())
            return;
        scrolling_->jumpTo(bar->value());
        scrolling_->easeTo(bar->maximum(), 150);
    });
}

bool CalculatorTape::isScrolling() const
{
    return scrolling_ && scrolling_->isMoving();
}

void CalculatorTape::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Coming into view lands on the newest line without a scroll.
    QTimer::singleShot(0, this, [this] {
        if (scroll_)
            scroll_->verticalScrollBar()->setValue(scroll_->verticalScrollBar()->maximum());
    });
}
