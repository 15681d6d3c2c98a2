#include "Floating/Panels/PanelDecoration.h"

#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/SystemPrompt.h"
#include "Platform/Symbols.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

namespace PanelDecoration {
namespace {

constexpr const char* testFrameProperty = "tolvane.testFrame";
constexpr const char* surfaceRadiusProperty = "tolvane.surfaceCornerRadius";
constexpr const char* surfaceLegibilityProperty = "tolvane.surfaceLegibility";

Hooks builtIn()
{
    Hooks hooks;
    hooks.surface = [](QWidget* widget, const FloatingSurfaces::Style& style) {
        floatingSurface(widget, style.cornerRadius, style.legibility);
    };
    hooks.testFrame = [](QWidget* widget, const QString& name) { floatingTestFrame(widget, name); };
    hooks.dropTestFrame = [](QWidget* widget, const QString& name) {
        dropFloatingTestFrame(widget, name);
    };
    hooks.theme = [](const QWidget* widget) { return FloatingEnvironment::toolTheme(widget); };
    hooks.openSettings = [](const QUrl& url) { SystemPrompt::openSettings(url); };
    hooks.roundControl = [](const QString& symbol, const QString& help, QWidget* parent) {
        return static_cast<QAbstractButton*>(new FloatingControl(symbol, help, {}, parent));
    };
    return hooks;
}

Hooks& current()
{
    static Hooks hooks = builtIn();
    return hooks;
}

QFont scaled(double factor, QFont::Weight weight)
{
    QFont font = QApplication::font();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else
        font.setPixelSize(qMax(1, qRound(font.pixelSize() * factor)));
    font.setWeight(weight);
    return font;
}

} // namespace

void install(const Hooks& hooks)
{
    Hooks& hooked = current();
    if (hooks.surface)
        hooked.surface = hooks.surface;
    if (hooks.testFrame)
        hooked.testFrame = hooks.testFrame;
    if (hooks.dropTestFrame)
        hooked.dropTestFrame = hooks.dropTestFrame;
    if (hooks.theme)
        hooked.theme = hooks.theme;
    if (hooks.openSettings)
        hooked.openSettings = hooks.openSettings;
    if (hooks.roundControl)
        hooked.roundControl = hooks.roundControl;
}

void resetForTesting()
{
    current() = builtIn();
}

void surface(QWidget* widget, const FloatingSurfaces::Style& style)
{
    widget->setProperty(surfaceRadiusProperty, style.cornerRadius);
    widget->setProperty(surfaceLegibilityProperty, style.legibility);
    current().surface(widget, style);
}

void testFrame(QWidget* widget, const QString& name)
{
    widget->setProperty(testFrameProperty, name);
    current().testFrame(widget, name);
}

void dropTestFrame(QWidget* widget, const QString& name)
{
    if (testFrameName(widget) == name)
        widget->setProperty(testFrameProperty, QVariant());
    current().dropTestFrame(widget, name);
}

Theme theme(const QWidget* widget)
{
    return current().theme(widget);
}

void openSettings(const QUrl& url)
{
    current().openSettings(url);
}

QAbstractButton* roundControl(const QString& symbol, const QString& help, QWidget* parent)
{
    return current().roundControl(symbol, help, parent);
}

QString testFrameName(const QWidget* widget)
{
    return widget->property(testFrameProperty).toString();
}

FloatingSurfaces::Style surfaceStyle(const QWidget* widget)
{
    return {widget->property(surfaceRadiusProperty).toDouble(),
            widget->property(surfaceLegibilityProperty).toDouble()};
}

QFont headlineFont()
{
    return scaled(1.0, QFont::DemiBold);
}

QFont captionFont()
{
    return scaled(0.85, QFont::Normal);
}

QFont calloutFont()
{
    return scaled(0.95, QFont::Normal);
}

QFont title2Font()
{
    return scaled(1.7, QFont::Normal);
}

QColor primaryLabel(const QWidget* widget)
{
    return widget->palette().color(QPalette::WindowText);
}

QColor secondaryLabel(const QWidget* widget)
{
    QColor color = primaryLabel(widget);
    // Light ink is the dark appearance's.
    color.setAlphaF(float(FloatingStyle::secondaryLabelAlpha(color.lightness() > 128)));
    return color;
}

namespace {
// Keeps a glyph, a button's icon or a label's picture, in a label colour of its widget's
// palette: a panel built before it was shown in the dark appearance (or that switches
// appearance) redraws it.
class FollowingGlyph final : public QObject {
public:
    using Colour = QColor (*)(const QWidget*);
    using Show = void (*)(QWidget*, const QPixmap&);
    FollowingGlyph(QWidget* widget, QString symbol, QSize size, Colour colour, Show show)
        : QObject(widget), widget_(widget), symbol_(std::move(symbol)), size_(size),
          colour_(colour), show_(show)
    {
        widget->installEventFilter(this);
        apply();
    }

    void setSymbol(const QString& symbol)
    {
        if (symbol == symbol_)
            return;
        symbol_ = symbol;
        applied_ = QColor();
        apply();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange)
            apply();
        return false;
    }

private:
    void apply()
    {
        const QColor colour = colour_(widget_);
        if (colour == applied_)
            return;
        applied_ = colour;
        show_(widget_, Platform::symbolPixmap(symbol_, size_, colour, 2.0));
    }
    QWidget* widget_;
    QString symbol_;
    QSize size_;
    Colour colour_;
    Show show_;
    QColor applied_;
};

void followLabelColour(QToolButton* button, const QString& symbol, QSize size,
                       FollowingGlyph::Colour colour)
{
    new FollowingGlyph(button, symbol, size, colour, [](QWidget* widget, const QPixmap& glyph) {
        static_cast<QToolButton*>(widget)->setIcon(QIcon(glyph));
    });
}
} // namespace

QLabel* glyphLabel(const QString& symbol, QSize size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    new FollowingGlyph(label, symbol, size, primaryLabel,
                       [](QWidget* widget, const QPixmap& glyph) {
                           static_cast<QLabel*>(widget)->setPixmap(glyph);
                       });
    return label;
}

QLabel* secondaryGlyphLabel(const QString& symbol, QSize size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    new FollowingGlyph(label, symbol, size, secondaryLabel,
                       [](QWidget* widget, const QPixmap& glyph) {
                           static_cast<QLabel*>(widget)->setPixmap(glyph);
                       });
    return label;
}

void setGlyphSymbol(QLabel* label, const QString& symbol)
{
    for (QObject* child : label->children())
        if (auto* glyph = dynamic_cast<FollowingGlyph*>(child))
            glyph->setSymbol(symbol);
}

void followSecondaryGlyph(QToolButton* button, const QString& symbol, QSize size)
{
    followLabelColour(button, symbol, size, secondaryLabel);
}

QToolButton* iconButton(const QString& symbol, const QString& title, const QString& help,
                        QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    followLabelColour(button, symbol, QSize(18, 18), secondaryLabel);
    button->setText(title);
    button->setAccessibleName(title);
    button->setToolTip(help);
    return button;
}

QToolButton* footerButton(const QString& symbol, const QString& title, const QString& help,
                          QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    followLabelColour(button, symbol, QSize(16, 16), primaryLabel);
    button->setText(title);
    button->setAccessibleName(title);
    button->setToolTip(help);
    return button;
}

FooterEnd addSettingsAndClose(QBoxLayout* footer, QWidget* parent, const QString& settingsHelp,
                              const QString& closeHelp, std::function<void()> openSettings,
                              std::function<void()> closePanel)
{
    FooterEnd end;
    end.settings =
        footerButton(QStringLiteral("gearshape"), QStringLiteral("Settings"), settingsHelp, parent);
    end.close =
        footerButton(QStringLiteral("xmark.circle"), QStringLiteral("Close"), closeHelp, parent);
    QObject::connect(end.settings, &QToolButton::clicked, parent, [openSettings] {
        if (openSettings)
            openSettings();
    });
    QObject::connect(end.close, &QToolButton::clicked, parent, [closePanel] {
        if (closePanel)
            closePanel();
    });
    footer->addWidget(end.settings);
    footer->addWidget(end.close);
    return end;
}

} // namespace PanelDecoration
