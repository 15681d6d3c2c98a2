#include "Floating/Pieces/CollectionCapsule.h"

#include "Floating/Look/Color.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Platform/Symbols.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QRectF scaledAbout(const QRectF& rect, double scale)
{
    const QPointF centre = rect.center();
    const QSizeF size = rect.size() * scale;
    return {centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(),
            size.height()};
}

QPainterPath capsulePath(const QRectF& rect)
{
    QPainterPath path;
    const double radius = rect.height() / 2;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

CollectionCapsule::CollectionCapsule(QString title, QString symbol, std::optional<int> count,
                                     bool selected, bool fullWidth, std::optional<QString> help,
                                     std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), title_(std::move(title)), symbol_(std::move(symbol)), count_(count),
      selected_(selected), fullWidth_(fullWidth)
{
    // Checkable only so that assistive tools hear the selected state; see nextCheckState.
    setCheckable(true);
    setChecked(selected_);
    // The title is painted as it is; the button's own text doubles "&" so that it never
    // makes a mnemonic (a hidden Alt shortcut) out of the title.
    setText(QString(title_).replace(u'&', QStringLiteral("&&")));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(fullWidth_ ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(toolTipFor(title_, help));
    refreshAccessibility();
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    PanelDecoration::surface(this, FloatingSurfaces::collectionCapsule);
}

QColor CollectionCapsule::textOnHighlight(const Theme& theme)
{
    return theme.darkText ? Color::hex(Color::darkInk) : QColor(Qt::white);
}

CollectionCapsule::Colors CollectionCapsule::colors(const Theme& theme, bool selected,
                                                    const QColor& primaryLabel,
                                                    const QColor& secondaryLabel)
{
    if (!selected)
        return {highlight(theme), primaryLabel, secondaryLabel, QColor(Qt::transparent)};
    const QColor onHighlight = textOnHighlight(theme);
    QColor count = onHighlight;
    count.setAlphaF(selectedCountOpacity);
    QColor fill = highlight(theme);
    fill.setAlphaF(selectedFillOpacity);
    return {onHighlight, onHighlight, count, fill};
}

QString CollectionCapsule::toolTipFor(const QString& title, const std::optional<QString>& help)
{
    return help.value_or(title);
}

QString CollectionCapsule::accessibleNameFor(const QString& title, std::optional<int> count)
{
    return count ? title + QStringLiteral(", ") + QString::number(*count) : title;
}

void CollectionCapsule::setSelected(bool selected)
{
    if (selected == selected_)
        return;
    selected_ = selected;
    setChecked(selected_);
    updateGeometry(); // the title's weight changes with the state
    update();
}

void CollectionCapsule::setCount(std::optional<int> count)
{
    if (count == count_)
        return;
    count_ = count;
    refreshAccessibility();
    updateGeometry();
    update();
}

void CollectionCapsule::setDrawScale(double scale)
{
    drawScale_ = scale;
    update();
}

void CollectionCapsule::refreshAccessibility()
{
    setAccessibleName(accessibleNameFor(title_, count_));
}

QFont CollectionCapsule::titleFont() const
{
    QFont font = PanelDecoration::calloutFont();
    font.setWeight(selected_ ? QFont::DemiBold : QFont::Medium);
    return font;
}

QFont CollectionCapsule::countFont() const
{
    QFont font = PanelDecoration::captionFont();
    font.setWeight(QFont::Medium);
    // Qt 6.4 cannot ask for tabular figures; the desktop's UI fonts draw digits at one width.
    return font;
}

QSize CollectionCapsule::sizeHint() const
{
    // The title is never truncated: the natural width always includes it whole.
    int width = 2 * horizontalPadding + symbolSize + spacing +
                QFontMetrics(titleFont()).horizontalAdvance(title_);
    if (fullWidth_)
        width += minimumSpacer + spacing;
    if (count_)
        width += spacing + QFontMetrics(countFont()).horizontalAdvance(countText());
    return {width, capsuleHeight};
}

void CollectionCapsule::paintEvent(QPaintEvent*)
{
    const Colors colours =
        colors(PanelDecoration::theme(this), selected_, PanelDecoration::primaryLabel(this),
               PanelDecoration::secondaryLabel(this));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF full = rect();
    const QPointF centre = full.center();
    painter.translate(centre);
    painter.scale(drawScale_, drawScale_);
    painter.translate(-centre);

    if (selected_)
        painter.fillPath(capsulePath(full), colours.background);

    double x = horizontalPadding;
    const QPixmap glyph = Platform::symbolPixmap(symbol_, {symbolSize, symbolSize}, colours.symbol,
                                                 devicePixelRatioF());
    painter.drawPixmap(QPointF(x, (capsuleHeight - symbolSize) / 2.0), glyph);
    x += symbolSize + spacing;

    const QFont title = titleFont();
    painter.setFont(title);
    painter.setPen(colours.title);
    const int titleWidth = QFontMetrics(title).horizontalAdvance(title_);
    painter.drawText(QRectF(x, 0, titleWidth + 1, capsuleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     title_);
    x += titleWidth + spacing;

    if (count_) {
        const QFont count = countFont();
        painter.setFont(count);
        painter.setPen(colours.count);
        const int countWidth = QFontMetrics(count).horizontalAdvance(countText());
        // In a column the count sits against the trailing padding.
        if (fullWidth_)
            x = qMax(x + minimumSpacer + spacing, full.width() - horizontalPadding - countWidth);
        painter.drawText(QRectF(x, 0, countWidth + 1, capsuleHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, countText());
    }
}

bool CollectionCapsule::hitButton(const QPoint& pos) const
{
    return capsulePath(scaledAbout(rect(), drawScale_)).contains(pos);
}
