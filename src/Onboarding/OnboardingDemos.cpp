#include "Onboarding/OnboardingDemos.h"

#include "Floating/StatusItems/AppMenu.h"
#include "Onboarding/DemoPlayer.h"
#include "Onboarding/DemoPointer.h"
#include "Onboarding/OnboardingFrames.h"
#include "Platform/Appearance.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"

#include <QApplication>
#include <QDate>
#include <QFileIconProvider>
#include <QLocale>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <map>
#include <tuple>

namespace OnboardingDemoLook {

QColor primary(bool dark, double alpha)
{
    QColor c = dark ? QColor(Qt::white) : QColor(Qt::black);
    c.setAlphaF(alpha);
    return c;
}

QColor secondary(bool dark)
{
    return primary(dark, 0.55);
}

QColor accent()
{
    return Platform::appearance().accentColor();
}

void paintUnavailable(QPainter& p, const QRectF& area, bool dark)
{
    const QPixmap glyph =
        Platform::symbolPixmap(QStringLiteral("photo"), QSize(16, 16), secondary(dark));
    QFont font = QApplication::font();
    font.setPointSizeF(12 * 72.0 / 96.0);
    p.setFont(font);
    const QString text = QStringLiteral("Preview unavailable");
    const double width = 22 + QFontMetricsF(font).horizontalAdvance(text);
    const QPointF at(area.center().x() - width / 2, area.center().y() - 8);
    p.drawPixmap(at, glyph);
    p.setPen(secondary(dark));
    p.drawText(QRectF(at.x() + 22, at.y() - 2, width, 20), Qt::AlignLeft | Qt::AlignVCenter, text);
}

} // namespace OnboardingDemoLook

using namespace OnboardingDemoLook;

namespace {

bool demoDark()
{
    return Platform::appearance().isDark();
}

void roundRect(QPainter& p, const QRectF& r, double radius, const QColor& fill)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, fill);
}

void lights(QPainter& p, QPointF at, double side, double spacing)
{
    const QColor colors[] = {QColor(255, 95, 87), QColor(254, 188, 46), QColor(40, 200, 64)};
    for (int i = 0; i < 3; ++i) {
        QColor c = colors[i];
        c.setAlphaF(0.85);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QRectF(at.x() + i * (side + spacing), at.y(), side, side));
    }
}

void shadowed(QPainter& p, const QRectF& r, double radius, double alpha, double dy)
{
    for (int i = 3; i >= 1; --i) {
        QColor c(0, 0, 0);
        c.setAlphaF(alpha / 3);
        roundRect(p, r.translated(0, dy).adjusted(-i, -i + 1, i, i), radius + i, c);
    }
}

// Sizes here are points of the picture, one pixel each at 1×, as the hint capsule counts them.
QFont sized(double points, QFont::Weight weight = QFont::Normal)
{
    QFont f = QApplication::font();
    f.setPointSizeF(std::max(1.0, points) * 72.0 / 96.0);
    f.setWeight(weight);
    return f;
}

// A frame's picture at the size it is drawn, made once per size: the demos repaint on every
// step of the easing, and scaling a capture each time would cost more than the whole paint.
const QPixmap* scaledFrame(const QString& name, bool dark, QSize size)
{
    static std::map<std::tuple<QString, bool, int, int>, QPixmap> cache;
    const auto key = std::tuple{name, dark, size.width(), size.height()};
    if (const auto found = cache.find(key); found != cache.end())
        return &found->second;
    const auto picture = OnboardingFrames::image(name, dark);
    if (!picture || size.isEmpty())
        return nullptr;
    if (cache.size() > 64)
        cache.clear();
    return &cache
                .emplace(key, QPixmap::fromImage(picture->scaled(size, Qt::IgnoreAspectRatio,
                                                                 Qt::SmoothTransformation)))
                .first->second;
}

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

QColor windowFill(bool dark)
{
    return dark ? QColor(0x2B, 0x2B, 0x2E) : QColor(0xF6, 0xF6, 0xF6);
}

} // namespace

// ---- ExpansionDemo ------------------------------------------------------------------------

ExpansionDemo::ExpansionDemo(QString shortcut, QString expansion, int phase, QWidget* parent)
    : QWidget(parent), shortcut_(std::move(shortcut)), expansion_(std::move(expansion)),
      phase_(phase)
{
    setMinimumSize(windowSize.toSize());
}

QString ExpansionDemo::typed(const QString& shortcut, const QString& expansion, int phase)
{
    const QString lead = QStringLiteral("See you soon \u2014 ");
    switch (phase) {
    case 0:
        return lead;
    case 1: {
        // One whole character, never part of one.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, shortcut);
        const qsizetype end = finder.toNextBoundary();
        return lead + shortcut.left(end < 0 ? 0 : end);
    }
    case 2:
        return lead + shortcut;
    default:
        return lead + expansion + u' ';
    }
}

void ExpansionDemo::paint(QPainter& p, const QRectF& area, const QString& shortcut,
                          const QString& expansion, int phase, bool dark)
{
    const QRectF w(area.center() - QPointF(windowSize.width() / 2, windowSize.height() / 2),
                   windowSize);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    shadowed(p, w, 12, 0.15, 4);
    roundRect(p, w, 12, dark ? QColor(0x1E, 0x1E, 0x1E) : Qt::white);
    p.setPen(QPen(primary(dark, 0.12), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(w.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    lights(p, QPointF(w.left() + 12, w.top() + 9), 10, 6);
    p.setFont(sized(11, QFont::DemiBold));
    p.setPen(secondary(dark));
    p.drawText(QRectF(w.left(), w.top(), w.width(), 28), Qt::AlignCenter,
               QStringLiteral("Message"));
    p.setPen(QPen(primary(dark, 0.1), 1));
    p.drawLine(QPointF(w.left(), w.top() + 28.5), QPointF(w.right(), w.top() + 28.5));
    const QString text = typed(shortcut, expansion, phase);
    const QFont font = sized(15);
    p.setFont(font);
    p.setPen(primary(dark, 0.9));
    const QRectF line(w.left() + 14, w.top() + 28 + 14, w.width() - 28, 20);
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, text);
    if (showsCaret(phase)) {
        const double x = line.left() + QFontMetricsF(font).horizontalAdvance(text);
        p.fillRect(QRectF(x, line.center().y() - 9, 1.5, 18), accent());
    }
    p.restore();
}

void ExpansionDemo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, rect(), shortcut_, expansion_, phase_, demoDark());
}

// ---- MenuBarIconsDemo ---------------------------------------------------------------------

MenuBarIconsDemo::MenuBarIconsDemo(int focus, QWidget* parent) : QWidget(parent), focus_(focus)
{
    setMinimumSize(260, 130);
}

void MenuBarIconsDemo::paint(QPainter& p, const QRectF& area, int focus, bool dark)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double tile = 34 + 16;
    const QSizeF row(2 * tile + 40 + 60, tile + 8 + 18 + 36);
    const QRectF capsule(area.center() - QPointF(row.width() / 2, row.height() / 2), row);
    QPainterPath shape;
    shape.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    p.fillPath(shape, dark ? QColor(0x32, 0x32, 0x36, 235) : QColor(0xF2, 0xF2, 0xF4, 235));
    const QIcon icons[] = {AppMenu::appIconImage(), AppMenu::shelfImage()};
    const QString labels[] = {QStringLiteral("Tolvane"), QStringLiteral("Shelf")};
    for (int i = 0; i < 2; ++i) {
        const bool on = focus == i;
        const QRectF t(capsule.left() + 30 + i * (tile + 40), capsule.top() + 18, tile, tile);
        roundRect(p, t, 10, on ? primary(dark, 0.14) : Qt::transparent);
        const QIcon::Mode mode = QIcon::Normal;
        p.drawPixmap(t.adjusted(8, 8, -8, -8).toRect(), icons[i].pixmap(QSize(34, 34), mode));
        p.setFont(sized(12, QFont::DemiBold));
        p.setPen(on ? primary(dark) : secondary(dark));
        p.drawText(QRectF(t.left() - 20, t.bottom() + 8, t.width() + 40, 18), Qt::AlignCenter,
                   labels[i]);
        if (on)
            DemoPointer::paint(p, t.bottomRight() + QPointF(14, 16), true);
    }
    p.restore();
}

void MenuBarIconsDemo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, rect(), focus_, demoDark());
}

// ---- DesktopDemo --------------------------------------------------------------------------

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

namespace {
void paintDesktop(QPainter& p, const QRectF& area, const std::optional<QString>& frame, bool click,
                  bool dark);
} // namespace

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

namespace {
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

    // Desktop icons and the calendar widget.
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
    const double T = 0.3 * H;
    const QRectF widget(0.02 * W, 0.62 * H, T, T);
    shadowed(p, widget, 0.22 * T, 0.15, 2);
    roundRect(p, widget, 0.22 * T, QColor(255, 255, 255, 235));
    const QDate today = QDate::currentDate();
    p.setFont(sized(0.11 * T, QFont::DemiBold));
    p.setPen(QColor(255, 59, 48));
    p.drawText(QRectF(widget.left() + 0.12 * T, widget.top() + 0.12 * T, 2 * T, 0.16 * T),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
               QLocale().dayName(today.dayOfWeek()).toUpper());
    p.setFont(sized(0.42 * T));
    p.setPen(QColor(0, 0, 0, 217));
    p.drawText(widget.adjusted(0.12 * T, 0.12 * T + 0.16 * T, 0, 0), Qt::AlignLeft | Qt::AlignTop,
               QString::number(today.day()));

    // Three placeholder windows.
    for (const QRectF& r : {QRectF(0.06 * W, 0.20 * H, 0.46 * W, 0.52 * H),
                            QRectF(0.50 * W, 0.34 * H, 0.40 * W, 0.46 * H),
                            QRectF(0.30 * W, 0.58 * H, 0.28 * W, 0.30 * H)}) {
        shadowed(p, r, 9, 0.18, 4);
        roundRect(p, r, 9, windowFill(dark));
        lights(p, QPointF(r.left() + 8, r.top() + 5.5), 7, 5);
        for (int i = 0; i < 5; ++i) {
            const double top = r.top() + 18 + 10 + i * 11;
            if (top + 5 > r.bottom() - 10)
                break;
            roundRect(p, QRectF(r.left() + 10, top, r.width() - 20 - (i % 3) * 24, 5), 2,
                      primary(dark, 0.1));
        }
    }

    // The bar.
    p.fillRect(QRectF(0, 0, W, M),
               dark ? QColor(0x1E, 0x1E, 0x22, 215) : QColor(0xF5, 0xF5, 0xF7, 215));
    double x = 0.6 * M;
    p.setPen(primary(dark, 0.85));
    for (const auto& [title, bold] :
         {std::pair{QStringLiteral("File manager"), true}, std::pair{QStringLiteral("File"), false},
          std::pair{QStringLiteral("Edit"), false}, std::pair{QStringLiteral("View"), false}}) {
        const QFont f = sized(0.5 * M, bold ? QFont::Bold : QFont::Normal);
        p.setFont(f);
        p.drawText(QRectF(x, 0, 200, M), Qt::AlignLeft | Qt::AlignVCenter, title);
        x += QFontMetricsF(f).horizontalAdvance(title) + 0.7 * M;
    }
    double right = W - 0.6 * M;
    const QFont clockFont = sized(0.5 * M, QFont::Medium);
    p.setFont(clockFont);
    const double clockWidth = QFontMetricsF(clockFont).horizontalAdvance(QStringLiteral("9:41"));
    p.drawText(QRectF(right - clockWidth, 0, clockWidth, M), Qt::AlignVCenter,
               QStringLiteral("9:41"));
    right -= clockWidth + 0.7 * M;
    // The network glyph: two arcs over a dot.
    {
        const double side = 0.5 * M;
        const QPointF base(right - side / 2, (M + side) / 2);
        p.setPen(QPen(primary(dark, 0.85), std::max(1.0, side / 8), Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        for (int i = 1; i <= 2; ++i) {
            const double r = side * 0.4 * i;
            p.drawArc(QRectF(base.x() - r, base.y() - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(primary(dark, 0.85));
        p.drawEllipse(base, side / 10, side / 10);
        right -= side + 0.7 * M;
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

    // The captured frame over it all.
    if (frame) {
        const auto picture = OnboardingFrames::image(*frame, dark);
        const auto info = OnboardingFrames::info(*frame);
        if (picture && info) {
            const QRectF at = DesktopDemo::framePlacement(*frame, info->size, QSizeF(W, H));
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            if (const QPixmap* drawn = scaledFrame(*frame, dark, at.size().toSize()))
                p.drawPixmap(at.topLeft(), *drawn);
        }
    }
    if (click)
        DemoPointer::paint(p, appTile.bottomRight() + QPointF(12, 14), true);
    p.restore();
}
} // namespace

void DesktopDemo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, rect(), frame_, click_, demoDark());
}

// ---- DevicesDemo --------------------------------------------------------------------------

DevicesDemo::DevicesDemo(QString mac, QString otherMac, QWidget* parent)
    : QWidget(parent), mac_(std::move(mac)), otherMac_(std::move(otherMac))
{
    setMinimumSize(320, 160);
}

QSizeF DevicesDemo::deviceSize(QSizeF size, QSizeF room)
{
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    const double s = std::min({room.height() / size.height(), room.width() / size.width(), 1.4});
    return {s * size.width(), s * size.height()};
}

void DevicesDemo::paint(QPainter& p, const QRectF& area, const QString& mac,
                        const QString& otherMac, bool dark)
{
    const double W = area.width();
    const double H = area.height();
    const QSizeF room(0.40 * W, 0.92 * H);
    const double gap = 0.04 * W;
    const double middle = 30;
    const double total = 2 * room.width() + middle + 2 * gap;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double left = area.left() + (W - total) / 2;
    const auto device = [&](const QString& name, const QRectF& box) {
        const auto picture = OnboardingFrames::image(name, dark);
        const auto info = OnboardingFrames::info(name);
        if (!picture || !info) {
            paintUnavailable(p, box, dark);
            return;
        }
        const QSizeF drawn = deviceSize(info->size, box.size());
        const QRectF at(box.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
        QPainterPath clip;
        clip.addRoundedRect(at, 10, 10);
        p.save();
        p.setClipPath(clip);
        if (const QPixmap* scaled = scaledFrame(name, dark, at.size().toSize()))
            p.drawPixmap(at.topLeft(), *scaled);
        p.restore();
    };
    const double top = area.top() + (H - room.height()) / 2;
    device(mac, QRectF(QPointF(left, top), room));
    device(otherMac, QRectF(QPointF(left + room.width() + 2 * gap + middle, top), room));
    const QPointF centre(left + room.width() + gap + middle / 2, area.center().y());
    const QPixmap cloud =
        Platform::symbolPixmap(QStringLiteral("icloud.and.arrow.up"), QSize(22, 22), accent());
    const QPixmap arrows = Platform::symbolPixmap(QStringLiteral("arrow.left.arrow.right"),
                                                  QSize(13, 13), secondary(dark));
    p.drawPixmap(centre - QPointF(11, 22), cloud);
    p.drawPixmap(centre + QPointF(-6.5, 4), arrows);
    p.restore();
}

void DevicesDemo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, rect(), mac_, otherMac_, demoDark());
}

// ---- SettingsPaneDemo ---------------------------------------------------------------------

const QStringList& SettingsPaneDemo::sidebar()
{
    static const QStringList entries{QStringLiteral("General"), QStringLiteral("Appearance"),
                                     QStringLiteral("Notifications"),
                                     QStringLiteral("Privacy & Security")};
    return entries;
}

SettingsPaneDemo::SettingsPaneDemo(OnboardingPermission permission, bool granted, QWidget* parent)
    : QWidget(parent), permission_(permission), granted_(granted)
{
    setMinimumSize(280, 120);
    if (!granted) {
        player_ = new DemoPlayer(3, phaseMilliseconds, this);
        connect(player_, &DemoPlayer::phaseChanged, this, qOverload<>(&QWidget::update));
    }
    connect(&Platform::appearance(), &Platform::Appearance::changed, this,
            qOverload<>(&QWidget::update));
}

SettingsPaneDemo::Look SettingsPaneDemo::look() const
{
    if (granted_ || !player_)
        return {true, false};
    const int phase = player_->shownPhase();
    return {phase == 2, phase > 0};
}

void SettingsPaneDemo::paint(QPainter& p, const QRectF& area, OnboardingPermission permission,
                             Look look, bool dark)
{
    const auto path = OnboardingPermissionFacts::settingsPath(permission);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF w = area.adjusted(8, 4, -8, -10);
    shadowed(p, w, 10, 0.15, 3);
    QPainterPath shape;
    shape.addRoundedRect(w, 10, 10);
    p.fillPath(shape, windowFill(dark));
    p.setClipPath(shape);
    // Sidebar.
    const QRectF side(w.left(), w.top(), 96, w.height());
    p.fillRect(side, primary(dark, 0.05));
    lights(p, QPointF(side.left() + 8, side.top() + 8), 7, 4);
    double y = side.top() + 8 + 7 + 4 + 7;
    for (const QString& entry : sidebar()) {
        const bool selected = entry == path.section;
        const QFont f = sized(9, selected ? QFont::DemiBold : QFont::Normal);
        const QRectF row(side.left() + 8, y, side.width() - 16, 9 * 1.4 + 4);
        QColor fill = accent();
        fill.setAlphaF(0.25);
        roundRect(p, row, 4, selected ? fill : Qt::transparent);
        p.setFont(f);
        p.setPen(primary(dark, 0.85));
        p.drawText(row.adjusted(5, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, entry);
        y += row.height() + 7;
    }
    // Content.
    const QRectF content(side.right() + 10, w.top() + 10, w.right() - side.right() - 20,
                         w.height() - 20);
    p.setFont(sized(12, QFont::Bold));
    p.setPen(primary(dark, 0.9));
    p.drawText(QRectF(content.left(), content.top(), content.width(), 16),
               Qt::AlignLeft | Qt::AlignVCenter, path.pane);
    const double rowHeight = 16 + 14;
    const QRectF group(content.left(), content.top() + 24, content.width(), 2 * rowHeight + 1);
    roundRect(p, group, 7, primary(dark, 0.04));
    const QRectF appRow(group.left() + 8, group.top() + 7, group.width() - 16, 16);
    p.drawPixmap(QRectF(appRow.left(), appRow.top(), 16, 16).toRect(),
                 AppMenu::appIconImage().pixmap(QSize(16, 16)));
    p.setFont(sized(10, QFont::Medium));
    p.drawText(appRow.adjusted(22, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Tolvane"));
    QRectF control;
    if (permission == OnboardingPermission::calendars) {
        const QString level = look.on ? QStringLiteral("Full Access") : QStringLiteral("None");
        const QFont f = sized(9);
        const double width = QFontMetricsF(f).horizontalAdvance(level) + 12;
        control = QRectF(appRow.right() - width, appRow.center().y() - 8, width, 16);
        roundRect(p, control, 4, primary(dark, 0.08));
        p.setFont(f);
        p.drawText(control, Qt::AlignCenter, level);
    } else {
        control = QRectF(appRow.right() - 26, appRow.center().y() - 7.5, 26, 15);
        roundRect(p, control, 7.5, look.on ? accent() : primary(dark, 0.2));
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        const double knob = look.on ? control.right() - 14 : control.left() + 1;
        p.drawEllipse(QRectF(knob, control.top() + 1, 13, 13));
    }
    p.setPen(QPen(primary(dark, 0.1), 1));
    p.drawLine(QPointF(group.left(), group.top() + rowHeight),
               QPointF(group.right(), group.top() + rowHeight));
    const QRectF blank(group.left() + 8, group.top() + rowHeight + 8, 16, 16);
    roundRect(p, blank, 4, primary(dark, 0.15));
    roundRect(p, QRectF(blank.right() + 6, blank.center().y() - 3, 60, 6), 2, primary(dark, 0.12));
    p.setClipping(false);
    p.setPen(QPen(primary(dark, 0.12), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(w.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    if (look.pointer)
        DemoPointer::paint(p, QPointF(control.right() + 2, control.center().y() + 12), look.on);
    p.restore();
}

void SettingsPaneDemo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, rect(), permission_, look(), demoDark());
}
