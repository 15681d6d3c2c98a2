#include "LookTestSupport.h"

#include "Floating/Look/FloatingSurfaceStyles.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingPositionControl.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/FloatingToolThemed.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// A desktop-like backdrop, so the translucency of the surfaces shows.
class Backdrop final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, QColor(0x3A, 0x6E, 0xA5));
        gradient.setColorAt(0.5, QColor(0xC9, 0x8B, 0x6B));
        gradient.setColorAt(1, QColor(0x2E, 0x4A, 0x3F));
        painter.fillRect(rect(), gradient);
    }
};

QLabel* label(const QString& text, const QColor& color, int pointSize, bool bold)
{
    auto* result = new QLabel(text);
    QFont font = result->font();
    font.setPixelSize(pointSize);
    font.setBold(bold);
    result->setFont(font);
    QPalette palette = result->palette();
    palette.setColor(QPalette::WindowText, color);
    result->setPalette(palette);
    return result;
}

// One tool as the currency converter draws it: a header with its title and round controls,
// and a card below, each on its own surface.
QWidget* sampleTool(QWidget* parent, bool dark)
{
    auto* tool = new QWidget(parent);
    FloatingEnvironment::of(tool).setDark(dark);
    floatingToolThemed(tool, FloatingToolID::currency, FloatingToolSettings::shared(),
                       ThemeStore::shared());
    const auto appearance = Color::appearance(dark, false);
    const QColor primary = FloatingStyle::primaryLabel().resolve(appearance);
    const QColor accentText = FloatingEnvironment::toolTheme(tool).accentText().resolve(appearance);

    auto* column = new QVBoxLayout(tool);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(14);

    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(14, 8, 8, 8);
    row->addWidget(label(QStringLiteral("Currency"), primary, 15, true));
    row->addStretch();
    row->addWidget(new FloatingPositionControl(FloatingToolID::currency));
    row->addWidget(
        new FloatingControl(QStringLiteral("gearshape"), QStringLiteral("Currency Settings"), {}));
    row->addWidget(
        new FloatingControl(QStringLiteral("xmark"), QStringLiteral("Close Currency (Esc)"), {}));
    floatingSurface(header, FloatingSurfaces::toolHeader.cornerRadius,
                    FloatingSurfaces::toolHeader.legibility);
    header->setFixedHeight(46);
    column->addWidget(header);

    auto* card = new QWidget;
    auto* lines = new QVBoxLayout(card);
    lines->setContentsMargins(18, 14, 18, 16);
    lines->addWidget(label(QStringLiteral("EUR"), accentText, 12, true));
    lines->addWidget(label(QStringLiteral("120.00"), primary, 28, true));
    lines->addWidget(label(QStringLiteral("USD 129.84"), accentText, 13, false));
    const auto style = FloatingSurfaces::currency(true);
    floatingSurface(card, style.cornerRadius, style.legibility);
    card->setMinimumHeight(110);
    column->addWidget(card, 1);
    return tool;
}

} // namespace

// Renders the picture of the README: one floating tool in the light and the dark appearance.
// With FLOATING_LOOK_PICTURE set, the picture is also written to that path.
TEST_F(LookTest, RendersAToolSurfaceInBothAppearances)
{
    ThemeStore::shared().setThemeID(QStringLiteral("blue"));
    Backdrop backdrop;
    auto* row = new QHBoxLayout(&backdrop);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QWidget* light = sampleTool(&backdrop, false);
    QWidget* dark = sampleTool(&backdrop, true);
    row->addWidget(light);
    row->addWidget(dark);
    backdrop.resize(760, 280);
    backdrop.show();
    QCoreApplication::processEvents();

    const QImage picture = backdrop.grab().toImage();
    ASSERT_EQ(picture.size(), QSize(760, 280));
    // The same point of the card is lighter in the light appearance than in the dark one.
    const QPoint cardPoint = light->geometry().topLeft() + QPoint(60, 180);
    const QPoint darkPoint = dark->geometry().topLeft() + QPoint(60, 180);
    EXPECT_GT(picture.pixelColor(cardPoint).lightnessF(),
              picture.pixelColor(darkPoint).lightnessF() + 0.2);

    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    EXPECT_TRUE(picture.save(scratch.filePath(QStringLiteral("surface.png"))));
    const QByteArray target = qgetenv("FLOATING_LOOK_PICTURE");
    if (!target.isEmpty()) {
        EXPECT_TRUE(picture.save(QString::fromLocal8Bit(target)));
    }
}
