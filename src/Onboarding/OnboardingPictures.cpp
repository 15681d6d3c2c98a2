#include "Onboarding/OnboardingPictures.h"

#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Onboarding/DemoStage.h"
#include "Onboarding/FrameScene.h"
#include "Onboarding/SettingsPaneDemo.h"
#include "Platform/Symbols.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

OnboardingPicturePlaceholder::OnboardingPicturePlaceholder(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("onboarding.placeholder"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OnboardingPicturePlaceholder::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto look = FloatingEnvironment::colorAppearance(this);
    const bool dark =
        look == Color::Appearance::dark || look == Color::Appearance::highContrastDark;
    QPainterPath tile;
    tile.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
    painter.fillPath(tile, dark ? QColor::fromRgbF(0.13f, 0.13f, 0.13f)
                                : QColor::fromRgbF(0.935f, 0.935f, 0.935f));
    const QColor ink = dark ? QColor(255, 255, 255, 120) : QColor(0, 0, 0, 110);
    const QPixmap glyph =
        Platform::symbolPixmap(QStringLiteral("photo"), QSize(18, 18), ink, devicePixelRatioF());
    QFont font = PanelDecoration::calloutFont();
    painter.setFont(font);
    const QString text = QStringLiteral("Preview unavailable");
    const int textWidth = painter.fontMetrics().horizontalAdvance(text);
    const int total = 18 + 6 + textWidth;
    const QPoint origin(width() / 2 - total / 2, height() / 2 - 9);
    painter.drawPixmap(origin, glyph);
    painter.setPen(ink);
    painter.drawText(QRect(origin.x() + 24, origin.y() - 4, textWidth + 2, 26), Qt::AlignVCenter,
                     text);
}

QWidget* OnboardingPictures::scene(const QList<FrameCue>& cues, double interval, int height,
                                   QWidget* parent)
{
    if (cues.isEmpty()) {
        auto* placeholder = new OnboardingPicturePlaceholder(parent);
        placeholder->setFixedHeight(height);
        return placeholder;
    }
    return new DemoStage(height, new FrameScene(cues, int(std::lround(interval * 1000))), parent);
}

QWidget* OnboardingPictures::settingsPane(OnboardingPermission permission, bool granted, QSize size,
                                          QWidget* parent)
{
    auto* demo = new SettingsPaneDemo(permission, granted, parent);
    demo->setFixedSize(size);
    return demo;
}
