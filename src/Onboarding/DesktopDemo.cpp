#include "Onboarding/DesktopDemo.h"

#include "Floating/StatusItems/AppMenu.h"
#include "Onboarding/DemoPointer.h"
#include "Onboarding/OnboardingDemoLook.h"
#include "Onboarding/OnboardingFrames.h"

#include <QDate>
#include <QFileIconProvider>
#include <QLocale>
#include <QPainterPath>

#include <map>
#include <tuple>

using namespace OnboardingDemoLook;

namespace {

// The desktop's file icons, looked up once per size.
const QPixmap& fileIcon(QFileIconProvider::IconType type, int side)
{
    static std::map<std::pair<int, int>, QPixmap> cache;
    const auto key = std::pair{int(type), side};
    if (const auto found = cache.find(key); found != cache.end())
        return found->second;
    static const QFileIconProvider provider;
    return cache.emplace(key, provider.icon(type).pixmap(QSize(side, side))).first->second;
}

void paintItems(QPainter& p, double W, double H)
{
    const double S = 0.095 * H;
    const struct {
        const char* name;
        QFileIconProvider::IconType type;
    } items[] = {{"Projects", QFileIconProvider::Folder},
                 {"Invoices", QFileIconProvider::Folder},
                 {"Report.pdf", QFileIconProvider::File},
                 {"Photo.png", QFileIconProvider::File},
                 {"Notes.txt", QFileIconProvider::File}};
    double y = 0.11 * H;
    const QFont label = sized(std::max(0.24 * S, 7.0), QFont::Medium);
    for (const auto& item : items) {
        const QRectF icon(0.80 * W + 12 - S / 2, y, S, S);
        p.drawPixmap(icon.toRect(), fileIcon(item.type, int(S)));
        p.setFont(label);
        p.setPen(Qt::white);
        p.drawText(QRectF(icon.center().x() - 40, icon.bottom() + 1, 80, label.pointSizeF() * 1.6),
                   Qt::AlignHCenter | Qt::AlignTop, QString::fromLatin1(item.name));
        y += S + label.pointSizeF() * 1.6 + 0.025 * H;
    }
}

void paintCalendarWidget(QPainter& p, double W, double H)
{
    const double T = 0.3 * H;
    const QRectF widget(0.02 * W, 0.62 * H, T, T);
    shadowed(p, widget, 0.22 * T, 0.15, 2);
    roundRect(p, widget, 0.22 * T, QColor(255, 255, 255, 235));
    const QDate today = QDate::currentDate();
    p.setFont(sized(0.11 * T, QFont::DemiBold));
    p.setPen(QColor(215, 40, 30));
    p.drawText(QRectF(widget.left() + 0.12 * T, widget.top() + 0.12 * T, 2 * T, 0.16 * T),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
               QLocale().dayName(today.dayOfWeek()).toUpper());
    p.setFont(sized(0.42 * T));
    p.setPen(QColor(0, 0, 0, 217));
    p.drawText(widget.adjusted(0.12 * T, 0.12 * T + 0.16 * T, 0, 0), Qt::AlignLeft | Qt::AlignTop,
               QString::number(today.day()));
}

void paintWindows(QPainter& p, double W, double H, bool dark)
{
    for (const QRectF& r : {QRectF(0.06 * W, 0.20 * H, 0.46 * W, 0.52 * H),
                            QRectF(0.50 * W, 0.34 * H, 0.40 * W, 0.46 * H),
                            QRectF(0.30 * W, 0.58 * H, 0.28 * W, 0.30 * H)}) {
        shadowed(p, r, 9, 0.18, 4);
        roundRect(p, r, 9, windowFill(dark));
        paintTitleBar(p, r, 18, QString(), dark);
        for (int i = 0; i < 5; ++i) {
            const double top = r.top() + 18 + 10 + i * 11;
            if (top + 5 > r.bottom() - 10)
                break;
            roundRect(p, QRectF(r.left() + 10, top, r.width() - 20 - (i % 3) * 24, 5), 2,
                      primary(dark, 0.1));
        }
    }
}

// The panel along the top: the desktops at the left; at the right Tolvane's bar with the
// Shelf's and the app's icons, the network and the clock. Returns the app icon's tile.
QRectF paintPanel(QPainter& p, double W, double M, bool click, bool dark)
{
    p.fillRect(QRectF(0, 0, W, M),
               dark ? QColor(0x1E, 0x1E, 0x22, 215) : QColor(0xF5, 0xF5, 0xF7, 215));
    const double side = 0.42 * M;
    for (int i = 0; i < 4; ++i) {
        const QRectF desk(0.6 * M + i * (side * 1.5), (M - side) / 2, side * 1.2, side);
        roundRect(p, desk, 2, primary(dark, i == 0 ? 0.7 : 0.22));
    }
    double right = W - 0.6 * M;
    const QFont clockFont = sized(0.5 * M, QFont::Medium);
    p.setFont(clockFont);
    p.setPen(primary(dark, 0.85));
    const double clockWidth = QFontMetricsF(clockFont).horizontalAdvance(QStringLiteral("9:41"));
    p.drawText(QRectF(right - clockWidth, 0, clockWidth, M), Qt::AlignVCenter,
               QStringLiteral("9:41"));
    right -= clockWidth + 0.7 * M;
    {
        // The network glyph: two arcs over a dot.
        const double glyph = 0.5 * M;
        const QPointF base(right - glyph / 2, (M + glyph) / 2);
        p.setPen(QPen(primary(dark, 0.85), std::max(1.0, glyph / 8), Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        for (int i = 1; i <= 2; ++i) {
            const double r = glyph * 0.4 * i;
            p.drawArc(QRectF(base.x() - r, base.y() - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(primary(dark, 0.85));
        p.drawEllipse(base, glyph / 10, glyph / 10);
        right -= glyph + 0.7 * M;
    }
    const double appSide = 0.7 * M;
    const QRectF appTile(right - appSide - 6, (M - appSide) / 2 - 3, appSide + 6, appSide + 6);
    roundRect(p, appTile, 4, click ? primary(dark, 0.2) : Qt::transparent);
    p.drawPixmap(appTile.adjusted(3, 3, -3, -3).toRect(),
                 AppMenu::appIconImage().pixmap(QSize(int(appSide), int(appSide))));
    right = appTile.left() - 0.7 * M;
    const double shelfSide = 0.62 * M;
    p.drawPixmap(QRectF(right - shelfSide, (M - shelfSide) / 2, shelfSide, shelfSide).toRect(),
                 AppMenu::shelfImage().pixmap(QSize(int(shelfSide), int(shelfSide))));
    return appTile;
}

void paintDesktop(QPainter& p, const QRectF& area, const std::optional<QString>& frame, bool click,
                  bool dark)
{
    const double W = area.width();
    const double H = area.height();
    const double M = DesktopDemo::barHeight(H);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(area.topLeft());
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, W, H), 12, 12);
    p.setClipPath(clip);
    QLinearGradient wallpaper(0, 0, W, H);
    wallpaper.setColorAt(0, dark ? QColor::fromRgbF(0.13, 0.16, 0.30)
                                 : QColor::fromRgbF(0.55, 0.70, 0.95));
    wallpaper.setColorAt(1, dark ? QColor::fromRgbF(0.30, 0.18, 0.36)
                                 : QColor::fromRgbF(0.85, 0.70, 0.90));
    p.fillRect(QRectF(0, 0, W, H), wallpaper);
    paintItems(p, W, H);
    paintCalendarWidget(p, W, H);
    paintWindows(p, W, H, dark);
    const QRectF appTile = paintPanel(p, W, M, click, dark);
    if (frame) {
        const auto picture = OnboardingFrames::image(*frame, dark);
        const auto info = OnboardingFrames::info(*frame);
        if (picture && info) {
            const QRectF at = DesktopDemo::framePlacement(*frame, info->size, QSizeF(W, H));
            if (const QPixmap* drawn = scaledFrame(*frame, dark, at.size().toSize()))
                p.drawPixmap(at.topLeft(), *drawn);
        }
    }
    if (click)
        DemoPointer::paint(p, appTile.bottomRight() + QPointF(12, 14), true);
    p.restore();
}

} // namespace

DesktopDemo::DesktopDemo(std::optional<QString> frame, bool click, QWidget* parent)
    : QWidget(parent), frame_(std::move(frame)), click_(click)
{
    setMinimumSize(320, 160);
}

QRectF DesktopDemo::framePlacement(const QString& name, QSizeF size, QSizeF area)
{
    const double W = area.width();
    const double H = area.height();
    const double M = DesktopDemo::barHeight(H);
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    const bool dropped = name.startsWith(QStringLiteral("nav-"));
    const QSizeF room = dropped ? QSizeF(0.92 * W, 0.78 * (H - M)) : QSizeF(0.62 * W, 0.70 * H);
    const double s = std::min({room.width() / size.width(), room.height() / size.height(), 1.2});
    const double w = s * size.width();
    const double h = s * size.height();
    if (dropped) {
        const double x = std::max(6.0, std::min(W - 4.2 * M - w / 2, W - w - 6));
        return {x, M + 6, w, h};
    }
    return {(W - w) / 2, M + (H - M - h) / 2, w, h};
}

void DesktopDemo::paint(QPainter& p, const QRectF& area, const std::optional<QString>& frame,
                        bool click, bool dark)
{
    // Each value is one still picture, repainted on every step of the easing around it: it is
    // drawn once per size and kept (the day of the month is part of it).
    static std::map<std::tuple<int, int, bool, bool, QString, qint64>, QPixmap> cache;
    const QSize size = area.size().toSize();
    if (size.isEmpty())
        return;
    const auto key = std::tuple{size.width(),
                                size.height(),
                                dark,
                                click,
                                frame.value_or(QString()),
                                QDate::currentDate().toJulianDay()};
    auto found = cache.find(key);
    if (found == cache.end()) {
        if (cache.size() > 16)
            cache.clear();
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paintDesktop(painter, QRectF(QPointF(0, 0), size), frame, click, dark);
        painter.end();
        found = cache.emplace(key, picture).first;
    }
    p.drawPixmap(area.topLeft(), found->second);
}

void DesktopDemo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, rect(), frame_, click_, isDark());
}
