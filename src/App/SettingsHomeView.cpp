#include "App/SettingsHomeView.h"

#include "App/AppModel.h"
#include "App/SettingsGeneralPane.h"
#include "App/SettingsPages.h"
#include "Floating/Look/Theme.h"
#include "Floating/Pieces/SettingsSections.h"
#include "Platform/Symbols.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <optional>

namespace {

constexpr int iconSide = 60;
constexpr int iconRadius = 12;
constexpr int iconTitleSpacing = 8;

std::optional<QList<SettingsTab>>& cachedTiles()
{
    static std::optional<QList<SettingsTab>> tiles;
    return tiles;
}

} // namespace

SettingsTile::SettingsTile(SettingsTab tab, QWidget* parent)
    : QAbstractButton(parent), tab_(tab), title_(SettingsTabs::title(tab))
{
    // The button text would make "&" a mnemonic (and "& C" a shortcut on Alt+Space).
    setText(SettingsSections::literal(title_));
    setAccessibleName(title_);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&ThemeStore::shared(), &ThemeStore::changed, this, qOverload<>(&QWidget::update));
}

QSize SettingsTile::sizeHint() const
{
    // A descent to spare under the title: under a fractional screen scale the second line's
    // glyphs reach below the rounded line spacing.
    return {SettingsPages::tileMinimumWidth, iconSide + iconTitleSpacing +
                                                 titleLines * fontMetrics().lineSpacing() +
                                                 fontMetrics().descent()};
}

QRect SettingsTile::titleRect() const
{
    return {0, iconSide + iconTitleSpacing, width(),
            titleLines * fontMetrics().lineSpacing() + fontMetrics().descent()};
}

void SettingsTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = ThemeStore::shared().theme().accent();

    const QRectF square((width() - iconSide) / 2.0, 0, iconSide, iconSide);
    QColor fill = accent;
    fill.setAlphaF(isDown() ? 0.24 : 0.12);
    QPainterPath path;
    path.addRoundedRect(square, iconRadius, iconRadius);
    painter.fillPath(path, fill);

    // A symbol the glyph table does not know yet would draw as the placeholder square; the
    // page's initial says more until its glyph is added.
    const QString symbolName = SettingsTabs::symbol(tab_);
    if (Platform::Symbols::knownSymbols().contains(symbolName)) {
        const int side = iconSide / 2;
        const QPixmap symbol =
            Platform::symbolPixmap(symbolName, {side, side}, accent, devicePixelRatioF());
        const QSizeF drawn = QSizeF(symbol.size()) / symbol.devicePixelRatio();
        painter.drawPixmap(QPointF(square.center().x() - drawn.width() / 2,
                                   square.center().y() - drawn.height() / 2),
                           symbol);
    } else {
        QFont glyph = font();
        glyph.setPointSizeF(26 * 0.75);
        glyph.setBold(true);
        painter.setFont(glyph);
        painter.setPen(accent);
        painter.drawText(square, Qt::AlignCenter, title_.left(1));
    }

    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(titleRect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, title_);
}

const QList<SettingsTab>& SettingsHomeView::tiles()
{
    auto& tiles = cachedTiles();
    if (!tiles)
        tiles = SettingsPages::tiles();
    return *tiles;
}

void SettingsHomeView::resetTilesForTesting()
{
    cachedTiles().reset();
}

SettingsHomeView::SettingsHomeView(AppModel& model, QWidget* parent)
    : QWidget(parent), general_(new GeneralSettings(model))
{
    setFixedWidth(SettingsPages::homeWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 0, 20, 0);
    column->setSpacing(32);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(SettingsPages::tileSpacing);
    grid->setVerticalSpacing(16);
    const int columns = SettingsPages::columnCount(SettingsPages::homeContentWidth);
    int index = 0;
    for (const SettingsTab tab : tiles()) {
        auto* tile = new SettingsTile(tab, this);
        tile->setMaximumWidth(SettingsPages::tileMaximumWidth);
        connect(tile, &SettingsTile::clicked, &model, [&model, tab] { model.setSettingsTab(tab); });
        grid->addWidget(tile, index / columns, index % columns);
        tiles_.append(tile);
        ++index;
    }
    column->addLayout(grid);
    // The window scrolls the whole home page; the pane is as tall as its sections.
    column->addWidget(general_);
}
