#include "KavoLaunch/AppCard.h"

#include "Files/FileActions.h"
#include "Files/FileCard.h"
#include "Files/FileDrag.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/PanelDecoration.h"
#include "KavoLaunch/AppIconLoader.h"
#include "KavoLaunch/FloatingLaunchState.h"
#include "KavoLaunch/LaunchCards.h"
#include "Platform/Applications.h"
#include "Platform/PlainToolTip.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>

AppCard::AppCard(FaveApp app, int index, int count, FloatingLaunchState& state, QWidget* parent)
    : QWidget(parent), app_(std::move(app)), index_(index), count_(count), state_(state)
{
    setFixedSize(LaunchCards::appCardSize);
    setAcceptDrops(true);
    PanelDecoration::surface(this, {18, 0.5});
    // The icon comes in from the readers off the main thread; until it does (or when none can
    // be read) the card shows the drawn glyph.
    const auto entry = AppActions::entry(app_);
    const QString icon = entry ? entry->icon : QString();
    const int pixels = AppIconLoader::pixelsFor(iconSide, devicePixelRatioF());
    QPointer<AppCard> guard(this);
    auto show = [guard](const QImage& image) {
        if (guard && !image.isNull()) {
            guard->icon_ = image;
            guard->update();
        }
    };
    auto& icons = AppIconLoader::shared();
    const QString fallback = QStringLiteral("application-x-executable");
    icons.request(icon.isEmpty() ? fallback : icon, pixels, this,
                  [guard, show, pixels, fallback, tried = icon](const QImage& image) {
                      if (!image.isNull() || tried.isEmpty()) {
                          show(image);
                          return;
                      }
                      if (guard)
                          AppIconLoader::shared().request(fallback, pixels, guard, show);
                  });
    new FileDragModifier(this, QUrl::fromLocalFile(app_.path), FloatingToolID::kavoLaunch);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(4, 4, 4, 4);
    buttons->setSpacing(2);
    buttons->addStretch();
    const QString shown = name(entry);
    buttons->addWidget(new FileActionButton(
        QStringLiteral("minus"),
        QStringLiteral("Remove ") + shown + QStringLiteral(" from Fave Apps"), false,
        [this] { state_.favorites().removeApp(app_.path); }, this));
    const bool there = exists(entry);
    if (there)
        buttons->addWidget(new FileActionButton(
            QStringLiteral("folder"),
            QStringLiteral("Show ") + shown + QStringLiteral(" in the file manager"), false,
            [this] { reveal(); }, this));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addLayout(buttons);
    box->addStretch();
    // The name comes from the entry file: it is shown as text even when it looks like markup.
    const bool unstartable = entry && !entry->missing && !entry->startError.isEmpty();
    setToolTip(Platform::plainToolTip(
        there         ? QStringLiteral("Open ") + shown
        : unstartable ? shown + QStringLiteral(" cannot start: ") + entry->startError
                      : shown + QStringLiteral(" is no longer at ") + app_.path));
    setAccessibleName(isRunning() ? shown + QStringLiteral(", running") : shown);
    setAccessibleDescription(QStringLiteral("Opens the app"));
}

bool AppCard::exists() const
{
    return exists(AppActions::entry(app_));
}

bool AppCard::exists(const std::optional<Platform::DesktopEntry>& entry) const
{
    if (!QFileInfo::exists(app_.path))
        return false;
    // An entry whose program is not installed (its TryExec is not found), or whose command
    // line can never start, is as good as gone.
    return !entry || (!entry->missing && entry->startError.isEmpty());
}

QString AppCard::name() const
{
    return name(AppActions::entry(app_));
}

QString AppCard::name(const std::optional<Platform::DesktopEntry>& entry) const
{
    if (entry && !entry->name.isEmpty())
        return entry->name;
    QString name = QFileInfo(app_.path).fileName();
    name.remove(QStringLiteral(".desktop"));
    return name;
}

bool AppCard::isRunning() const
{
    return app_.bundleID && state_.favorites().running().contains(*app_.bundleID);
}

void AppCard::click()
{
    if (!exists())
        return;
    // A launch that cannot start beeps and leaves the panel where it is.
    if (AppActions::launch(app_))
        LaunchCards::closeAfterUse();
}

void AppCard::reveal() const
{
    FileActions::reveal({QUrl::fromLocalFile(app_.path)});
}

void AppCard::paintEvent(QPaintEvent*)
{
    const auto entry = AppActions::entry(app_);
    const bool there = exists(entry);
    const QString shown = name(entry);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(there ? 1.0 : 0.4);
    const QRect iconRect((width() - iconSide) / 2, 26, iconSide, iconSide);
    if (icon_.isNull()) {
        AppIconLoader::paintGlyph(painter, iconRect, shown, palette().color(QPalette::WindowText));
    } else {
        const QSizeF natural = QSizeF(icon_.size()) / icon_.devicePixelRatio();
        const QSizeF fitted = natural.scaled(iconRect.size(), Qt::KeepAspectRatio);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(iconRect.center().x() + 1 - fitted.width() / 2,
                                 iconRect.center().y() + 1 - fitted.height() / 2, fitted.width(),
                                 fitted.height()),
                          icon_);
    }
    painter.setOpacity(1.0);
    QFont font = PanelDecoration::captionFont();
    font.setWeight(QFont::Medium);
    painter.setFont(font);
    const QString caption = there ? shown : shown + QStringLiteral(" (missing)");
    const bool running = isRunning();
    const int dot = running ? 9 : 0;
    const QRect textRect(6 + dot, iconRect.bottom() + 8, width() - 12 - dot, 20);
    if (caption_.text != caption || caption_.font != font || caption_.width != textRect.width()) {
        const QString elided =
            painter.fontMetrics().elidedText(caption, Qt::ElideMiddle, textRect.width());
        caption_ = {caption, font, textRect.width(), QStaticText(elided),
                    painter.fontMetrics().horizontalAdvance(elided)};
        caption_.shown.setTextFormat(Qt::PlainText);
        caption_.shown.prepare(painter.transform(), font);
    }
    if (running) {
        const int textWidth = caption_.shownWidth;
        const qreal x = (width() - textWidth) / 2.0 - 9 + dot / 2.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(PanelDecoration::theme(this).accent());
        painter.drawEllipse(QRectF(x, textRect.center().y() - 2.5, 5, 5));
    }
    painter.setPen(palette().color(QPalette::WindowText));
    const QSizeF laid = caption_.shown.size();
    painter.drawStaticText(QPointF(textRect.left() + (textRect.width() - laid.width()) / 2,
                                   textRect.top() + (textRect.height() - laid.height()) / 2),
                           caption_.shown);
    if (targeted_) {
        painter.setPen(QPen(PanelDecoration::theme(this).accent(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 18, 18);
    }
}

void AppCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
    QWidget::mouseReleaseEvent(event);
}

void AppCard::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* open =
        menu.addAction(QStringLiteral("Open"), this, [this] { AppActions::launch(app_); });
    QAction* show =
        menu.addAction(QStringLiteral("Show in the file manager"), this, [this] { reveal(); });
    open->setEnabled(exists());
    show->setEnabled(exists());
    menu.addSeparator();
    menu.addAction(QStringLiteral("Move Earlier"), this,
                   [this] { state_.favorites().moveApp(app_.path, index_ - 1); })
        ->setEnabled(index_ > 0);
    menu.addAction(QStringLiteral("Move Later"), this,
                   [this] { state_.favorites().moveApp(app_.path, index_ + 1); })
        ->setEnabled(index_ < count_ - 1);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Remove from Fave Apps"), this,
                   [this] { state_.favorites().removeApp(app_.path); });
    menu.exec(event->globalPos());
}

void AppCard::enterEvent(QEnterEvent* event)
{
    hovering_ = true;
    for (auto* button : findChildren<FileActionButton*>())
        button->setEmphasized(true);
    QWidget::enterEvent(event);
}

void AppCard::leaveEvent(QEvent* event)
{
    hovering_ = false;
    for (auto* button : findChildren<FileActionButton*>())
        button->setEmphasized(false);
    QWidget::leaveEvent(event);
}

void AppCard::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData()->hasUrls())
        return;
    targeted_ = true;
    update();
    event->acceptProposedAction();
}

void AppCard::dragLeaveEvent(QDragLeaveEvent* event)
{
    targeted_ = false;
    update();
    QWidget::dragLeaveEvent(event);
}

void AppCard::dropEvent(QDropEvent* event)
{
    targeted_ = false;
    update();
    event->acceptProposedAction();
    const QStringList paths = LaunchCards::droppedPaths(event->mimeData());
    const int index = index_;
    auto* favorites = &state_.favorites();
    // The strip is rebuilt by the change: let this card's drop finish first.
    QMetaObject::invokeMethod(
        favorites, [favorites, paths, index] { favorites->addApps(paths, index); },
        Qt::QueuedConnection);
}
