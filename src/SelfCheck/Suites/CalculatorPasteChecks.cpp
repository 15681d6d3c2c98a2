// The calculator paste suite: numbers as other programs put them on the clipboard, texts that
// are no number, an image, the decimal-separator setting, the quick-paste combination left
// alone, and a pasted value at work in a calculation. Every paste goes through a private
// pasteboard the calculator reads instead of the user's clipboard while the suite runs.

#include "Calculator/CalculatorModel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolID.h"
#include "Floating/Panels/FloatingTools.h"
#include "Navigation/GlobalShortcuts.h"
#include "Platform/Pasteboard.h"
#include "Platform/Platform.h"
#include "Platform/RichText.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/Suites/CalculatorPasteCases.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/Suites.h"

#include <QKeyEvent>
#include <QLocale>

namespace FloatingCalculatorSelfTest {

// Named, so its helpers never meet a neighbour's of the same name in a unity batch.
namespace calculatorPaste {
namespace {

const QString privateBoard = QStringLiteral("com.tolvane.selftest.calcpaste");
const QString tabSeparatedType = QStringLiteral("public.utf8-tab-separated-values-text");

using Button = CalculatorButton;
using Kind = CalculatorButton::Kind;

FloatingToolHost& calculatorHost()
{
    return FloatingTools::host(FloatingToolID::calculator);
}

// A paste shortcut (⌘V elsewhere) is Ctrl+V in the app's own windows; the handler sees it as typed.
bool deliver(Qt::KeyboardModifiers modifiers)
{
    const auto& handler = calculatorHost().keyHandler;
    if (!handler)
        return false;
    const QKeyEvent event(QEvent::KeyPress, Qt::Key_V, modifiers, QStringLiteral("v"));
    return handler(event);
}

bool commandV()
{
    return deliver(Qt::ControlModifier);
}

void clear(CalculatorModel& model)
{
    model.press(Button(Kind::allClear));
    model.press(Button(Kind::allClear));
}

void press(CalculatorModel& model, std::initializer_list<Button> keys)
{
    for (const auto& key : keys)
        model.press(key);
}

Platform::PasteboardBoard& board()
{
    return Platform::pasteboard().named(privateBoard);
}

// The plain string first, then the extra kinds as a spreadsheet or a browser writes them.
void write(const CalculatorPasteCases::Case& c)
{
    auto& pasteboard = board();
    pasteboard.clearContents();
    Platform::PasteboardItem item;
    item.setString(c.pasted);
    if (c.html)
        item.setString(QStringLiteral("<span>") + c.pasted + QStringLiteral("</span>"),
                       Platform::PasteboardTypes::html);
    if (c.rtf) {
        Platform::TextAttributes attributes;
        attributes.pointSize = 14;
        const QByteArray rtf =
            Platform::RichText::writeRtf(Platform::AttributedText(c.pasted, attributes));
        if (!rtf.isEmpty())
            item.setData(rtf, Platform::PasteboardTypes::rtf);
    }
    if (c.tabSeparated)
        item.setString(c.pasted, tabSeparatedType);
    pasteboard.writeItems({item});
}

bool paste(const QString& text)
{
    write({QString(), text, QString()});
    return commandV();
}

// The large value's row, unless the run's fixture file replaces what it pastes.
CalculatorPasteCases::Case routed(CalculatorPasteCases::Case c)
{
    if (c.display.isEmpty()) {
        if (const auto value = SuiteFixtures::value(QStringLiteral("calculatorPasteChecks"),
                                                    QStringLiteral("a large value")))
            c.pasted = value->toString();
    }
    return c;
}

void pastedFormats(CalculatorModel& model)
{
    for (const auto& row : CalculatorPasteCases::cases()) {
        const auto c = routed(row);
        clear(model);
        write(c);
        const bool handled = commandV();
        settle(200);
        const QString display = model.engine().display();
        if (!c.display.isEmpty()) {
            check(handled && display == c.display,
                  QStringLiteral("\u2318V from ") + c.label + QStringLiteral(" (") +
                      c.pasted.trimmed() + QStringLiteral(") \u2192 ") + c.display,
                  [display] { return display; });
        } else {
            bool readable = false;
            const double value = QLocale::c().toDouble(display, &readable);
            check(handled && readable && value > CalculatorPasteCases::largeValueFloor,
                  QStringLiteral("\u2318V from ") + c.label + QStringLiteral(": ") + display);
        }
    }
}

void inACalculation(CalculatorModel& model)
{
    clear(model);
    press(model, {Button::digit(5), Button(Kind::add)});
    paste(QStringLiteral("37.5"));
    model.press(Button(Kind::equals));
    const auto& tape = model.engine().tape();
    check(model.engine().display() == QStringLiteral("42.5") && !tape.isEmpty() &&
              tape.last().result() == QStringLiteral("42.5"),
          QStringLiteral("5 + (pasted 37.5) = 42.5, on the tape"));

    clear(model);
    paste(QStringLiteral("12"));
    model.press(Button::digit(3));
    check(model.engine().display() == QStringLiteral("123"),
          QStringLiteral("a pasted number can be typed onto, like typed digits"));
}

void refusals(CalculatorModel& model)
{
    clear(model);
    press(model, {Button::digit(7), Button(Kind::multiply), Button::digit(6)});
    const QString display = model.engine().display();
    const QString expression = model.engine().expression();
    const auto tapeCount = model.engine().tape().size();
    const int rejections = model.pasteRejections();
    for (const QString& text : CalculatorPasteCases::refusals())
        paste(text);
    settle(300);
    check(model.engine().display() == display && model.engine().expression() == expression &&
              model.engine().tape().size() == tapeCount,
          QStringLiteral("text that isn't a number leaves the calculation exactly as it was"));
    check(model.pasteRejections() == rejections + int(CalculatorPasteCases::refusals().size()),
          QStringLiteral("\u2026 and each is refused with a notice"));
    shot(QStringLiteral("calcpaste-rejected"));
    model.press(Button(Kind::equals));
    check(model.engine().display() == QStringLiteral("42"),
          QStringLiteral("\u2026 and the calculation carries on (7 \u00d7 6 = 42)"));

    auto& pasteboard = board();
    pasteboard.clearContents();
    pasteboard.setData(QByteArray("\x89\x50", 2), Platform::PasteboardTypes::png);
    commandV();
    check(model.engine().display() == QStringLiteral("42"),
          QStringLiteral("an image on the clipboard: nothing changes"));
}

void separatorSetting(CalculatorModel& model)
{
    model.setDecimalSeparator(DecimalSeparator::comma);
    clear(model);
    paste(QStringLiteral("1,234"));
    const QString comma = model.engine().display();
    check(comma == QStringLiteral("1.234"),
          QStringLiteral("with the comma setting, 1,234 reads as one point two three four"),
          [comma] { return comma; });
    clear(model);
    paste(QStringLiteral("2,5"));
    check(model.engine().display() == QStringLiteral("2.5"),
          QStringLiteral("\u2026 and 2,5 as two and a half"));
    model.setDecimalSeparator(DecimalSeparator::period);
    clear(model);
    paste(QStringLiteral("1,234"));
    check(model.engine().display() == QStringLiteral("1234"),
          QStringLiteral("with the period setting, 1,234 is one thousand two hundred thirty-four"));
}

void othersShortcuts()
{
    check(!deliver(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier),
          QStringLiteral("\u21e7\u2325\u2318V isn't caught by the Calculator"));
    const auto status = GlobalShortcuts::shared().status(ShortcutAction::quickPaste1);
    check(status && status->kind == GlobalShortcuts::Status::Kind::active,
          QStringLiteral("Quick Paste's shortcuts still registered"));
}

void memory(CalculatorModel& model)
{
    clear(model);
    paste(QStringLiteral("40"));
    model.press(Button(Kind::memoryAdd));
    clear(model);
    model.press(Button(Kind::memoryRecall));
    check(model.engine().display() == QStringLiteral("40"),
          QStringLiteral("memory works with a pasted value"));
    model.press(Button(Kind::memoryClear));
    shot(QStringLiteral("calcpaste-done"));
}

} // namespace
} // namespace calculatorPaste

void calculatorPasteChecks(const SelfCheckContext& context)
{
    using namespace calculatorPaste;
    if (!context.calculator) {
        check(false, QStringLiteral("the calculator can be reached"));
        return;
    }
    CalculatorModel& model = *context.calculator;
    board().clearContents();
    CalculatorPasteSource::install(std::make_shared<NamedCalculatorPasteSource>(privateBoard));
    const DecimalSeparator saved = model.decimalSeparator();
    model.setDecimalSeparator(DecimalSeparator::period);
    for (const FloatingToolID tool : FloatingToolIDs::allCases())
        FloatingTools::host(tool).close();
    calculatorPaste::calculatorHost().show();
    settle(800);

    pastedFormats(model);
    inACalculation(model);
    refusals(model);
    separatorSetting(model);
    othersShortcuts();
    memory(model);

    model.setDecimalSeparator(saved);
    CalculatorPasteSource::install(nullptr);
    board().clearContents();
    calculatorPaste::calculatorHost().close();
}

} // namespace FloatingCalculatorSelfTest
