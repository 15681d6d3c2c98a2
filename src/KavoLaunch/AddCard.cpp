#include "KavoLaunch/AddCard.h"

#include "Floating/Look/Theme.h"
#include "Floating/Panels/PanelDecoration.h"
#include "KavoLaunch/LaunchCards.h"
#include "Platform/Symbols.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

AddCard::AddCard(QString title, QString symbol, QSize size, std::function<void()> action,
                 QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)), size_(size)
{
    setText(title);
    setToolTip(title);
    setFixedSize(size_);
    PanelDecoration::surface(this, {18, 0.35});
    PanelDecoration::testFrame(this, QStringLiteral("launch.add"));
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

void AddCard::setDropHandler(std::function<void(const QStringList&)> handler)
{
    drop_ = std::move(handler);
    setAcceptDrops(static_cast<bool>(drop_));
}

void AddCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = PanelDecoration::theme(this).accent();
    QPen dash(PanelDecoration::secondaryLabel(this));
    QColor dashColor = dash.color();
    dashColor.setAlphaF(0.35);
    dash.setColor(dashColor);
    dash.setDashPattern({5, 4});
    painter.setPen(dash);
    painter.drawRoundedRect(QRectF(rect()).adjusted(6.5, 6.5, -6.5, -6.5), 16, 16);
    const QRectF disc(width() / 2.0 - 24, height() / 2.0 - 40, 48, 48);
    QColor fill = accent;
    fill.setAlphaF(hovering_ ? 0.22 : 0.12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(disc);
    painter.drawPixmap(QPointF(disc.center().x() - 11, disc.center().y() - 11),
                       Platform::symbolPixmap(symbol_, QSize(22, 22), accent, devicePixelRatioF()));
    QFont font = PanelDecoration::captionFont();
    font.setWeight(QFont::Medium);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRectF(8, disc.bottom() + 10, width() - 16, height() - disc.bottom() - 16),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());
}

void AddCard::enterEvent(QEnterEvent* event)
{
    hovering_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AddCard::leaveEvent(QEvent* event)
{
    hovering_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void AddCard::dragEnterEvent(QDragEnterEvent* event)
{
    if (drop_ && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void AddCard::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    if (drop_)
        drop_(LaunchCards::droppedPaths(event->mimeData()));
}
