// The full run's own checks of the floating calculator: where it opens for each global
// opening position and with a position of its own, how its highlight colour follows the
// global one, the comma as decimal separator, the paper tape's width, and two captures of the
// settings window. Also the placement probes the block and the position suites share.

#include "Calculator/CalculatorModel.h"
#include "CalculatorKit/TapeFormatter.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "SelfCheck/CheckText.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/Suites.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QWindow>

#include <cmath>

namespace FloatingCalculatorSelfTest {

namespace {

using Position = FloatingOpeningPosition;
using PositionChoice = FloatingToolSettings::PositionChoice;
using AccentChoice = FloatingToolSettings::AccentChoice;
constexpr double compositionInset = 28;
constexpr double standardInset = 16;

FloatingToolHost& calculatorHost()
{
    return FloatingTools::host(FloatingToolID::calculator);
}

// "(x, y, w, h)", as a rectangle is written in a detail.
QString plain(const Platform::ScreenRect& r)
{
    const auto n = [](double v) { return QLocale::c().toString(v, 'f', 1); };
    return u'(' + n(r.x) + QStringLiteral(", ") + n(r.y) + QStringLiteral(", ") + n(r.width) +
           QStringLiteral(", ") + n(r.height) + u')';
}

Platform::ScreenRect panelFrame()
{
    const auto* panel = calculatorHost().panel();
    return panel ? panel->frame() : Platform::ScreenRect{};
}

QString shown(const CalculatorModel& model, const QString& text)
{
    QString result = text;
    if (model.decimalSeparator() == DecimalSeparator::comma)
        result.replace(u'.', u',');
    return result;
}

// Types one key into the calculator's window, as the keyboard would.
void type(QWidget* panel, int key, const QString& text)
{
    QWindow* window = panel->windowHandle();
    QObject* target = window ? static_cast<QObject*>(window) : panel;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

void press(CalculatorModel& model, std::initializer_list<CalculatorButton> keys)
{
    for (const auto& key : keys)
        model.press(key);
}

// The calculator's own opening position, which the override checks expect at Bottom Right; a
// run's fixture file may choose another, as settings that kept the wrong choice would.
Position ownPosition()
{
    if (const auto value =
            SuiteFixtures::value(QStringLiteral("calculatorBlock"), QStringLiteral("own position")))
        if (const auto position = FloatingOpeningPositions::fromRawValue(value->toString()))
            return *position;
    return Position::bottomRight;
}

} // namespace

void open()
{
    calculatorHost().show();
    settle(600);
}

void closeAndWait()
{
    calculatorHost().close();
    settle(400);
}

void checkPosition(FloatingOpeningPosition position, const QString& name)
{
    const auto* panel = calculatorHost().panel();
    const auto screen = FloatingToolSettings::screenWithPointer();
    if (!panel || !screen) {
        check(false, name, [] { return QStringLiteral("no panel or screen"); });
        return;
    }
    const auto composition = panel->frame().insetBy(compositionInset, compositionInset);
    const auto visible = screen->visibleFrame;
    const auto expected = FloatingOpeningPositions::origin(
        position, {composition.width, composition.height}, visible, standardInset);
    const double distance = std::hypot(composition.x - expected.x, composition.y - expected.y);
    const auto grown = visible.insetBy(-0.5, -0.5);
    const bool inside = composition.x >= grown.x && composition.y >= grown.y &&
                        composition.maxX() <= grown.maxX() && composition.maxY() <= grown.maxY();
    check(distance < 1 && inside, name, [&] {
        return QStringLiteral("objects ") + plain(composition) +
               QStringLiteral(" expected origin (") + QLocale::c().toString(expected.x, 'f', 1) +
               QStringLiteral(", ") + QLocale::c().toString(expected.y, 'f', 1) +
               QStringLiteral(") visible ") + plain(visible);
    });
    info(name + QStringLiteral(" objects=") + CheckText::frame(composition) +
         QStringLiteral(" visible=") + CheckText::frame(visible));
}

void calculatorBlock(const SelfCheckContext& context)
{
    CalculatorModel& model = *context.calculator;
    auto& settings = FloatingToolSettings::shared();
    const auto tool = FloatingToolID::calculator;

    // Opening positions.
    settings.setPositionChoice(PositionChoice::tolvaneDefault(), tool);
    for (const Position position : {Position::center, Position::topLeft, Position::topRight,
                                    Position::bottomLeft, Position::bottomRight}) {
        settings.setGlobalPosition(position);
        open();
        checkPosition(position,
                      QStringLiteral("global ") + FloatingOpeningPositions::title(position));
        shot(QStringLiteral("global-") + FloatingOpeningPositions::rawValue(position));
        closeAndWait();
    }
    settings.setGlobalPosition(Position::topLeft);
    settings.setPositionChoice(PositionChoice::custom(ownPosition()), tool);
    const auto choice = settings.positionChoice(tool);
    check(choice.customValue.value_or(settings.globalPosition()) == Position::bottomRight,
          QStringLiteral("override resolves to Bottom Right"));
    open();
    checkPosition(Position::bottomRight,
                  QStringLiteral("override opens Bottom Right while global is Top Left"));
    shot(QStringLiteral("override-bottomRight"));
    if (auto* panel = calculatorHost().panel()) {
        auto frame = panel->frame();
        frame.x -= 300;
        frame.y += 200;
        panel->setFrame(frame);
    }
    closeAndWait();
    open();
    checkPosition(Position::bottomRight,
                  QStringLiteral("explicit position wins over the moved location"));
    closeAndWait();
    settings.setPositionChoice(PositionChoice::tolvaneDefault(), tool);
    open();
    checkPosition(Position::topLeft,
                  QStringLiteral("back to Tolvane Default follows global Top Left"));
    closeAndWait();

    // Highlight colour.
    settings.setGlobalPosition(Position::center);
    auto& themes = ThemeStore::shared();
    const QString savedTheme = themes.themeID();
    settings.setAccentChoice(AccentChoice::tolvaneDefault(), tool);
    check(settings.theme(tool).id == themes.theme().id,
          QStringLiteral("default accent = global accent (") + themes.theme().id + u')');
    themes.setThemeID(QStringLiteral("mint"));
    check(settings.theme(tool).id == QStringLiteral("mint"),
          QStringLiteral("default accent follows a global change to Mint"));
    open();
    shot(QStringLiteral("accent-inherit-mint"));
    settings.setAccentChoice(AccentChoice::custom(QStringLiteral("orange")), tool);
    check(settings.theme(tool).id == QStringLiteral("orange") &&
              themes.theme().id == QStringLiteral("mint"),
          QStringLiteral("custom Orange for Calculator while global stays Mint"));
    settle(300);
    shot(QStringLiteral("accent-custom-orange"));
    settings.setAccentChoice(AccentChoice::tolvaneDefault(), tool);
    check(settings.theme(tool).id == QStringLiteral("mint"),
          QStringLiteral("back to default follows global again"));
    themes.setThemeID(savedTheme);

    // Decimal separator.
    using K = CalculatorButton::Kind;
    const auto digit = [](int d) { return CalculatorButton::digit(d); };
    model.clearTape();
    press(model, {CalculatorButton(K::allClear), digit(1), CalculatorButton(K::decimal), digit(5),
                  CalculatorButton(K::add), digit(2), CalculatorButton(K::decimal), digit(2),
                  digit(5), CalculatorButton(K::equals)});
    check(model.engine().display() == QStringLiteral("3.75"),
          QStringLiteral("1.5 + 2.25 = 3.75 (engine)"),
          [&model] { return QStringLiteral("got ") + model.engine().display(); });
    model.setDecimalSeparator(DecimalSeparator::comma);
    check(shown(model, model.engine().display()) == QStringLiteral("3,75"),
          QStringLiteral("comma display 3,75"));
    check(shown(model, model.engine().expression()) == QStringLiteral("1,5 + 2,25 ="),
          QStringLiteral("comma expression"),
          [&model] { return shown(model, model.engine().expression()); });
    const QString tape = shown(model, TapeFormatter::text(model.engine().tape()));
    check(tape == QStringLiteral("1,5 + 2,25\n--------\n3,75"), QStringLiteral("comma tape text"),
          [&tape] {
              QString literal = tape;
              return u'"' + literal.replace(u'\n', QStringLiteral("\\n")) + u'"';
          });
    if (auto* panel = calculatorHost().panel()) {
        press(model, {CalculatorButton(K::allClear)});
        type(panel, Qt::Key_4, QStringLiteral("4"));
        type(panel, Qt::Key_Comma, QStringLiteral(","));
        type(panel, Qt::Key_2, QStringLiteral("2"));
        check(model.engine().display() == QStringLiteral("4.2") &&
                  shown(model, model.engine().display()) == QStringLiteral("4,2"),
              QStringLiteral("typing 4 , 2 enters 4,2"),
              [&model] { return model.engine().display(); });
        press(model, {CalculatorButton(K::multiply), digit(2), CalculatorButton(K::equals)});
        check(model.engine().display() == QStringLiteral("8.4"),
              QStringLiteral("4,2 \u00d7 2 = 8,4 (same result as with a period)"),
              [&model] { return model.engine().display(); });
    }
    shot(QStringLiteral("separator-comma"));
    model.setDecimalSeparator(DecimalSeparator::period);
    check(shown(model, model.engine().display()) == QStringLiteral("8.4"),
          QStringLiteral("period display 8.4"));
    settle(300);
    shot(QStringLiteral("separator-period"));

    // Paper tape.
    model.setShowsFloatingTape(true);
    settle(500);
    const auto withTape = panelFrame();
    model.setShowsFloatingTape(false);
    settle(800);
    const auto without = panelFrame();
    check(without.width < withTape.width - 150,
          QStringLiteral("hiding the tape shrinks the composition"),
          [&without] { return plain(without); });
    check(std::fabs(without.midX() - withTape.midX()) < 1 &&
              std::fabs(without.midY() - withTape.midY()) < 1,
          QStringLiteral("at Center the composition stays centered without the tape"),
          [&without] { return plain(without); });
    shot(QStringLiteral("tape-hidden"));
    model.setShowsFloatingTape(true);
    settle(800);
    const auto restored = panelFrame();
    check(std::fabs(restored.width - withTape.width) < 1,
          QStringLiteral("showing the tape restores the width"),
          [&restored] { return plain(restored); });
    shot(QStringLiteral("tape-shown"));

    // The settings window.
    settings.setAccentChoice(AccentChoice::custom(QStringLiteral("teal")), tool);
    settings.setPositionChoice(PositionChoice::custom(Position::topRight), tool);
    model.setDecimalSeparator(DecimalSeparator::comma);
    if (context.selectSettingsTab)
        context.selectSettingsTab(SettingsTab::calculator);
    if (context.openSettingsBeside)
        context.openSettingsBeside(calculatorHost().panel()
                                       ? std::optional(calculatorHost().panel()->frame().insetBy(
                                             compositionInset, compositionInset))
                                       : std::nullopt);
    settle(1000);
    shot(QStringLiteral("settings-calculator"));
    if (context.selectSettingsTab)
        context.selectSettingsTab(SettingsTab::appearance);
    settle(600);
    shot(QStringLiteral("settings-appearance"));

    settings.setAccentChoice(AccentChoice::tolvaneDefault(), tool);
    settings.setPositionChoice(PositionChoice::tolvaneDefault(), tool);
    model.setDecimalSeparator(DecimalSeparator::period);
    closeAndWait();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowTitle() == QStringLiteral("Tolvane")) {
            window->hide();
            break;
        }
    }
}

} // namespace FloatingCalculatorSelfTest
