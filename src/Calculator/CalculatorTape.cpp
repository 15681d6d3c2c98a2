#include "Calculator/CalculatorTape.h"

#include "CalculatorKit/TapeFormatter.h"
#include "Floating/Look/DragPlate.h"
#include "Floating/Look/FloatingControl.h"
#include "Floating/Look/FloatingEnvironment.h"
#include "Floating/Look/FloatingHitRegion.h"
#include "Floating/Look/FloatingSurface.h"
#include "Floating/Look/FloatingSurfaceStyles.h"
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
        drag->exec(Qt::CopyAction);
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
    scroll_->setWidget(list_);
    column->addWidget(scroll_, 1);

    if (options.floating) {
        const auto style = FloatingSurfaces::calculatorTape;
        floatingSurface(this, style.cornerRadius, style.legibility);
    }
    rebuild();
    built_ = true;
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
    entries_ = entries;
    separator_ = shown;
    live_ = liveExpression;
    rebuild();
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

void CalculatorTape::rebuild()
{
    while (QLayoutItem* item = listLayout_->takeAt(0)) {
        // Hidden at once: the deletion waits for the event loop.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    placeholder_ = nullptr;
    liveLabel_ = nullptr;
    copy_->setVisible(showsButtons());
    clear_->setVisible(showsButtons());

    const QColor secondary =
        FloatingStyle::secondaryLabel().resolve(FloatingEnvironment::colorAppearance(this));
    if (showsPlaceholder()) {
        listLayout_->addSpacing(options_.floating ? 12 : 8);
        placeholder_ = new QLabel(placeholderText, list_);
        placeholder_->setObjectName(QStringLiteral("tape.placeholder"));
        placeholder_->setWordWrap(true);
        placeholder_->setAlignment(Qt::AlignCenter);
        placeholder_->setFont(sized(this, 11));
        QColor tertiary = secondary;
        tertiary.setAlphaF(tertiary.alphaF() * 0.6f);
        placeholder_->setStyleSheet(
            QStringLiteral("color: %1;").arg(tertiary.name(QColor::HexArgb)));
        listLayout_->addWidget(placeholder_);
    }
    for (const TapeEntry& entry : entries_) {
        const Row shown = row(entry, separator_);
        auto* rowWidget = new QWidget(list_);
        rowWidget->setAccessibleName(shown.accessibleText);
        auto* lines = new QVBoxLayout(rowWidget);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        auto* expression = new QLabel(shown.expression, rowWidget);
        expression->setAlignment(Qt::AlignRight);
        expression->setFont(sized(this, 11));
        expression->setStyleSheet(
            QStringLiteral("color: %1;").arg(secondary.name(QColor::HexArgb)));
        expression->setWordWrap(true);
        auto* rule = new QFrame(rowWidget);
        rule->setFixedHeight(1);
        rule->setStyleSheet(QStringLiteral("background: rgba(128,128,128,0.45); border: none;"));
        auto* result = new QLabel(QStringLiteral("= ") + shown.result, rowWidget);
        result->setAlignment(Qt::AlignRight);
        result->setFont(sized(this, 13, QFont::DemiBold));
        lines->addWidget(expression);
        lines->addWidget(rule);
        lines->addWidget(result);
        listLayout_->addWidget(rowWidget);
    }
    if (!live_.isEmpty()) {
        liveLabel_ = new QLabel(live_, list_);
        liveLabel_->setObjectName(QStringLiteral("tape.live"));
        liveLabel_->setAlignment(Qt::AlignRight);
        liveLabel_->setFont(sized(this, 13, QFont::Medium));
        liveLabel_->setAccessibleName(QStringLiteral("In progress: ") + live_);
        liveLabel_->setStyleSheet(
            QStringLiteral("color: %1;")
                .arg(FloatingEnvironment::toolTheme(this).accent().name(QColor::HexArgb)));
        listLayout_->addWidget(liveLabel_);
    }
    listLayout_->addStretch(1);
    scrollToEnd();
}

void CalculatorTape::scrollToEnd()
{
    // After the new rows are laid out.
    QTimer::singleShot(0, this, [this] {
        if (scroll_)
            scroll_->verticalScrollBar()->setValue(scroll_->verticalScrollBar()->maximum());
    });
}
