#include "SelfCheck/RunnerFixtures.h"

#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/UserDefaults.h"
#include "SelfCheck/CheckGif.h"

#include <QPainter>
#include <QPainterPath>

namespace FloatingCalculatorSelfTest {

QByteArray makeGIF()
{
    return CheckGif::solidFrames(160, 100,
                                 {SystemColor::red, SystemColor::green, SystemColor::blue}, 30);
}

QImage fakeAppIcon(const QColor& color)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Drawn from the top left; the shapes are symmetric, so the picture is the same either way.
    QPainterPath square;
    square.addRoundedRect(QRectF(4, 4, 56, 56), 13, 13);
    painter.fillPath(square, color);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(20, 20, 24, 24));
    return image;
}

const QList<QColor>& shelfPalette()
{
    static const QList<QColor> palette{SystemColor::blue,   SystemColor::orange, SystemColor::green,
                                       SystemColor::purple, SystemColor::pink,   SystemColor::teal};
    return palette;
}

MenuBarItemID shelfFixtureID(const QString& stem, int number)
{
    return {shelfFixturePrefix + stem + QString::number(number), QStringLiteral("#0")};
}

DiscoveredItem fakeDiscoveredItem(int index, const MenuBarItemID& id, const QString& namePrefix,
                                  const QList<QColor>& palette)
{
    DiscoveredItem item;
    item.itemID = id;
    item.appName = namePrefix + QString::number(index);
    if (!palette.isEmpty())
        item.icon = fakeAppIcon(palette.at(index % palette.size()));
    item.pid = 0;
    return item;
}

KavoDockItem dockTextFixture(int number)
{
    return KavoDockItem::fromText(QStringLiteral("Snippet ") + QString::number(number),
                                  Platform::clock().now());
}

GlobalShortcuts::StoredMap savedShortcuts()
{
    const auto value = Platform::userDefaults().value(GlobalShortcuts::storeKey);
    return GlobalShortcuts::decode(value.value_or(QJsonValue()));
}

} // namespace FloatingCalculatorSelfTest
