// The calculator list panel on the offscreen platform: its key table on synthetic key events,
// what the view shows and copies for the shared model, its notices on a driven clock, the
// keypad switch that moves nothing else, and the panel that drops from its icon.

#include "Calculator/CalculatorDisplayCard.h"
#include "Calculator/CalculatorListView.h"
#include "Calculator/CalculatorModel.h"
#include "Calculator/CalculatorNotice.h"
#include "Calculator/CalculatorPanelController.h"
#include "Calculator/CalculatorTape.h"
#include "Calculator/CalculatorToolbar.h"
#include "Calculator/ConvertPanel.h"
#include "Calculator/FloatingCalculatorView.h"
#include "Calculator/FloatingKey.h"
#include "Calculator/FloatingKeypads.h"
#include "Calculator/KeypadSwitch.h"
#include "Calculator/ShrinkingLine.h"
#include "Floating/ListPanels/ListPanel.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/Pasteboard.h"
#include "Platform/Platform.h"
#include "Support/SimPlatform.h"
#include "Support/WaitFor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using Kind = CalculatorButton::Kind;

namespace {

QKeyEvent key(int qtKey, quint32 keysym, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const QString& text = {})
{
    return QKeyEvent(QEvent::KeyPress, qtKey, modifiers, 0, keysym, 0, text);
}

QKeyEvent character(char c, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const int qtKey = (c >= 'a' && c <= 'z') ? c - 'a' + Qt::Key_A : c;
    return key(qtKey, static_cast<quint32>(c), modifiers, QString(QLatin1Char(c)));
}

class CalculatorListPanelTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        setEnv(QStringLiteral("APP_STORE"), dir.path());
        model = std::make_unique<CalculatorModel>();
    }
    void TearDown() override
    {
        CalculatorPanelController::shared().resetForTesting();
        CalculatorPanelController::shared().makeContent = {};
        CalculatorPanelController::shared().keyHandler = {};
        FloatingSettingsOpener::install(nullptr);
        view.reset();
        model.reset();
        SimPlatformTest::TearDown();
    }
    CalculatorListView& makeView()
    {
        CalculatorListView::Hooks hooks;
        hooks.openSettings = [this] { ++settingsOpened; };
        hooks.closePanel = [this] { ++closed; };
        view = std::make_unique<CalculatorListView>(*model, nullptr, hooks);
        view->show();
        QApplication::processEvents();
        return *view;
    }
    // Types through the panel's key handling; '\n' is Return.
    void type(const char* keys)
    {
        auto& controller = CalculatorPanelController::shared();
        for (const char* c = keys; *c; ++c) {
            const QKeyEvent event = *c == '\n' ? key(Qt::Key_Return, 0xff0d) : character(*c);
            controller.handleKey(event, *model);
        }
    }
    void advance(int ms)
    {
        sim.clock->nowValue = sim.clock->nowValue.addMSecs(ms);
        view->expireNotices();
    }
    QString clipboard() const { return Platform::PlainPasteboard::read().value_or(QString()); }

    QTemporaryDir dir;
    std::unique_ptr<CalculatorModel> model;
    std::unique_ptr<CalculatorListView> view;
    int settingsOpened = 0;
    int closed = 0;
};

} // namespace

TEST_F(CalculatorListPanelTest, KeysMapToCalculatorButtonsAndChordsPassOn)
{
    struct Case {
        const char* name;
        QKeyEvent event;
        std::optional<CalculatorButton> expected;
    };
    const Case cases[] = {
        {"Return", key(Qt::Key_Return, 0xff0d), CalculatorButton(Kind::equals)},
        {"keypad Enter", key(Qt::Key_Enter, 0xff8d, Qt::KeypadModifier),
         CalculatorButton(Kind::equals)},
        {"Backspace", key(Qt::Key_Backspace, 0xff08), CalculatorButton(Kind::backspace)},
        {"Delete", key(Qt::Key_Delete, 0xffff), CalculatorButton(Kind::backspace)},
        {"7", character('7'), CalculatorButton::digit(7)},
        {"keypad 3", key(Qt::Key_3, 0xffb3, Qt::KeypadModifier, "3"), CalculatorButton::digit(3)},
        {".", character('.'), CalculatorButton(Kind::decimal)},
        {"+ with Shift", character('+', Qt::ShiftModifier), CalculatorButton(Kind::add)},
        {"-", character('-'), CalculatorButton(Kind::subtract)},
        {"*", character('*'), CalculatorButton(Kind::multiply)},
        {"x", character('x'), CalculatorButton(Kind::multiply)},
        {"X", character('X', Qt::ShiftModifier), CalculatorButton(Kind::multiply)},
        {"/", character('/'), CalculatorButton(Kind::divide)},
        {"%", character('%', Qt::ShiftModifier), CalculatorButton(Kind::percent)},
        {"=", character('='), CalculatorButton(Kind::equals)},
        {"comma", character(','), std::nullopt},
        {"keypad comma", key(Qt::Key_Comma, 0xffac, Qt::KeypadModifier, ","), std::nullopt},
        {"a letter", character('q'), std::nullopt},
        {"left arrow", key(Qt::Key_Left, 0xff51), std::nullopt},
        {"Ctrl+5", character('5', Qt::ControlModifier), std::nullopt},
        {"Ctrl+Return", key(Qt::Key_Return, 0xff0d, Qt::ControlModifier), std::nullopt},
        {"Alt+x", character('x', Qt::AltModifier), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CalculatorPanelController::button(c.event, *model), c.expected);
    }
}

TEST_F(CalculatorListPanelTest, EscapeAndCClearTheEntryFirstThenEverything)
{
    for (const QKeyEvent& clear :
         {key(Qt::Key_Escape, 0xff1b), character('c'), character('C', Qt::ShiftModifier)}) {
        type("12+3");
        EXPECT_EQ(CalculatorPanelController::button(clear, *model),
                  CalculatorButton(Kind::clearEntry));
        CalculatorPanelController::shared().handleKey(clear, *model);
        EXPECT_EQ(model->engine().display(), QStringLiteral("0"));
        EXPECT_EQ(CalculatorPanelController::button(clear, *model),
                  CalculatorButton(Kind::allClear));
        CalculatorPanelController::shared().handleKey(clear, *model);
        EXPECT_TRUE(model->engine().expression().isEmpty());
    }
}

TEST_F(CalculatorListPanelTest, TypedParenthesesGroupOnEitherKeypad)
{
    for (const bool scientific : {false, true}) {
        SCOPED_TRACE(scientific ? "scientific keypad" : "basic keypad");
        model->setShowsScientific(scientific);
        model->press(CalculatorButton::Kind::allClear);
        type("12*(3+4)\n");
        EXPECT_EQ(model->engine().display(), QStringLiteral("84"));
    }
}

TEST_F(CalculatorListPanelTest, TypedSumsIgnoreTheCommaWhateverTheSeparator)
{
    model->setDecimalSeparator(DecimalSeparator::comma);
    type("4,2x2\n");
    EXPECT_EQ(model->engine().display(), QStringLiteral("84"));
    CalculatorListView& v = makeView();
    type("1.5+2.25=");
    // The list skin shows and copies the engine's own text, with its period.
    EXPECT_EQ(v.displayCard()->resultLine()->text(), QStringLiteral("3.75"));
    emit v.displayCard()->copyRequested();
    EXPECT_EQ(clipboard(), QStringLiteral("3.75"));
    emit v.tape()->copyButton()->clicked();
    EXPECT_TRUE(clipboard().endsWith(QStringLiteral("1.5 + 2.25\n--------\n3.75")))
        << clipboard().toStdString();
    EXPECT_EQ(v.notice(), QStringLiteral("Tape Copied"));
}

TEST_F(CalculatorListPanelTest, TheTapeFollowsTheCalculationInProgress)
{
    CalculatorListView& v = makeView();
    CalculatorTape& tape = *v.tape();
    EXPECT_TRUE(tape.showsPlaceholder());
    EXPECT_FALSE(tape.showsButtons());
    EXPECT_EQ(v.displayCard()->expressionLine()->text(), QStringLiteral(" "));
    EXPECT_EQ(v.displayCard()->resultLine()->text(), QStringLiteral("0"));
    EXPECT_EQ(v.displayCard()->accessibleDescription(), QStringLiteral("0"));
    EXPECT_EQ(tape.height(), CalculatorTape::listHeight);

    type("12+3");
    EXPECT_FALSE(tape.showsPlaceholder());
    EXPECT_FALSE(tape.showsButtons()) << "the buttons follow the entries only";
    EXPECT_EQ(tape.liveLine(), model->engine().expression());
    EXPECT_EQ(v.displayCard()->accessibleDescription(),
              model->engine().expression() + QStringLiteral(" 3"));

    type("=");
    EXPECT_TRUE(tape.liveLine().isEmpty());
    EXPECT_EQ(tape.rowCount(), 1);
    EXPECT_TRUE(tape.showsButtons());

    emit tape.clearButton()->clicked();
    EXPECT_EQ(tape.rowCount(), 0);
    EXPECT_TRUE(tape.showsPlaceholder());
}

TEST_F(CalculatorListPanelTest, CopyNoticesLastTheirOwnTimeOnTheClock)
{
    CalculatorListView& v = makeView();
    type("2+2=");
    emit v.displayCard()->copyRequested();
    EXPECT_EQ(v.notice(), QStringLiteral("Copied"));
    EXPECT_TRUE(v.noticeLabel()->isVisible());
    advance(1000);
    // A second copy of the display does not extend the first one's time.
    emit v.displayCard()->copyRequested();
    advance(200);
    EXPECT_FALSE(v.notice().has_value());
    EXPECT_TRUE(waitFor([&] { return !v.noticeLabel()->isVisible(); })) << "it fades out";

    // "Tape Copied" within the display's 1.2 s replaces it and stays its full time.
    emit v.displayCard()->copyRequested();
    advance(600);
    emit v.tape()->copyButton()->clicked();
    advance(600);
    EXPECT_EQ(v.notice(), QStringLiteral("Tape Copied"));
    advance(599);
    EXPECT_EQ(v.notice(), QStringLiteral("Tape Copied"));
    advance(1);
    EXPECT_FALSE(v.notice().has_value());
}

TEST_F(CalculatorListPanelTest, TheKeypadSwitchMovesNothingElse)
{
    CalculatorListView& v = makeView();
    CalculatorToolbar& toolbar = *v.toolbar();
    const QRect display = v.displayCard()->geometry();
    const QRect tools = toolbar.geometry();
    const QRect basic = v.basicKeypad()->geometry();
    EXPECT_FALSE(toolbar.anglePicker()->isVisible());
    EXPECT_FALSE(v.scientificBox()->isVisible());

    toolbar.keypadSwitch()->click();
    QApplication::processEvents();
    EXPECT_TRUE(model->showsScientific());
    EXPECT_TRUE(v.scientificBox()->isVisible());
    EXPECT_TRUE(v.basicKeypad()->testAttribute(Qt::WA_TransparentForMouseEvents))
        << "the basic keypad takes no clicks";
    EXPECT_TRUE(waitFor([&] { return !v.keypadSwitch()->isMoving(); }));
    EXPECT_FALSE(v.basicKeypad()->isVisible());
    EXPECT_EQ(v.scientificBox()->geometry(), basic);
    EXPECT_EQ(v.displayCard()->geometry(), display);
    EXPECT_EQ(toolbar.geometry(), tools);
    EXPECT_TRUE(toolbar.anglePicker()->isVisible());
    EXPECT_EQ(toolbar.keypadSwitch()->text(), QStringLiteral("Basic"));

    // "Rad" switches the stored preference and the running engine.
    toolbar.radians()->click();
    EXPECT_EQ(model->angleUnit(), CalculatorEngine::AngleUnit::radians);
    EXPECT_EQ(model->engine().angleUnit(), CalculatorEngine::AngleUnit::radians);
    EXPECT_EQ(CalculatorModel().angleUnit(), CalculatorEngine::AngleUnit::radians);

    // "xʸ" is the only key the engine can make pending, drawn as pending on its keypad.
    type("2");
    model->press(Kind::power);
    const auto keys = v.scientificKeypad()->keys();
    const auto power = std::find_if(keys.begin(), keys.end(),
                                    [](FloatingKey* k) { return k->button() == Kind::power; });
    ASSERT_NE(power, keys.end());
    EXPECT_TRUE((*power)->isHighlighted());

    toolbar.convertSwitch()->click();
    EXPECT_TRUE(v.convertPanel()->isVisible());
    EXPECT_FALSE(v.tape()->isVisible());
    EXPECT_EQ(toolbar.convertSwitch()->toolTip(), QStringLiteral("Hide the Convert panel"));
    toolbar.convertSwitch()->click();
    EXPECT_TRUE(v.tape()->isVisible());
}

TEST_F(CalculatorListPanelTest, EverythingFitsTheFixedPanelWithTheListMeasures)
{
    CalculatorListView& v = makeView();
    EXPECT_EQ(v.size(), QSize(320, 580));
    const QRect close = v.closeButton()->geometry();
    EXPECT_LE(close.bottom(), 580 - 12);
    EXPECT_GT(close.top(), v.basicKeypad()->mapTo(&v, QPoint(0, v.basicKeypad()->height())).y());
    for (FloatingKey* k : v.basicKeypad()->keys()) {
        SCOPED_TRACE(k->shownText().toStdString());
        EXPECT_GE(k->height(), 42);
    }
    EXPECT_EQ(v.basicKeypad()->key(CalculatorButton::digit(0))->width(),
              2 * v.basicKeypad()->key(CalculatorButton::digit(1))->width() + 8);
    EXPECT_EQ(v.closeButton()->toolTip(), QStringLiteral("Close This Panel"));
    EXPECT_EQ(v.settingsButton()->toolTip(), QStringLiteral("Open Settings (Ctrl+Comma)"));
    v.settingsButton()->click();
    v.closeButton()->click();
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(CalculatorListPanelTest, ThePanelDropsFromItsIconAndEscapeClearsInsteadOfHiding)
{
    auto& controller = CalculatorPanelController::shared();
    controller.configure(model.get());
    controller.makeContent = [this](QObject*) -> QWidget* {
        return new CalculatorListView(*model, nullptr, {});
    };
    controller.keyHandler = [this](QKeyEvent* event) {
        return CalculatorPanelController::shared().handleKey(*event, *model);
    };
    int opened = 0;
    FloatingSettingsOpener::install(
        std::make_shared<ScriptedFloatingSettingsOpener>([&opened](SettingsTab tab, auto) {
            EXPECT_EQ(tab, SettingsTab::calculator);
            ++opened;
        }));

    const Platform::ScreenRect button{1000, 876, 30, 24};
    controller.toggle(button);
    ListPanel* panel = controller.panel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->size(), QSize(320, 580));
    EXPECT_EQ(panel->frame().x + panel->frame().width, 1030);
    EXPECT_EQ(panel->frame().y + panel->frame().height, 876 - 4);

    type("7");
    QKeyEvent escape = key(Qt::Key_Escape, 0xff1b);
    QApplication::sendEvent(panel, &escape);
    EXPECT_TRUE(panel->isVisible()) << "Escape is the clear key here";
    EXPECT_EQ(model->engine().display(), QStringLiteral("0"));
    QKeyEvent comma = character(',');
    QApplication::sendEvent(panel, &comma);
    EXPECT_TRUE(panel->isVisible());

    QKeyEvent cancel = key(Qt::Key_Period, '.', Qt::ControlModifier, ".");
    QApplication::sendEvent(panel, &cancel);
    EXPECT_FALSE(panel->isVisible());

    controller.toggle(button);
    EXPECT_EQ(controller.panel(), panel) << "the same panel, shown again";
    QKeyEvent settings = key(Qt::Key_Comma, ',', Qt::ControlModifier, ",");
    QApplication::sendEvent(panel, &settings);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(opened, 1);
    controller.toggle(button);
    controller.toggle(button);
    EXPECT_FALSE(panel->isVisible());
}
