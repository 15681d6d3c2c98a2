// The floating calculator: its keyboard table on synthetic key events, what the view shows
// and copies with either separator, the side panel it picks, its notices on a driven clock,
// and the key colour rules.

#include "Calculator/CalculatorDisplayCard.h"
#include "Calculator/CalculatorModel.h"
#include "Calculator/CalculatorNotice.h"
#include "Calculator/CalculatorTape.h"
#include "Calculator/CalculatorToolbar.h"
#include "Calculator/ConvertPanel.h"
#include "Calculator/FloatingCalculatorKeys.h"
#include "Calculator/FloatingCalculatorView.h"
#include "Calculator/FloatingKey.h"
#include "Calculator/FloatingKeypads.h"
#include "Calculator/KeypadSwitch.h"
#include "Calculator/ShrinkingLine.h"
#include "Calculator/SidePanelPicture.h"
#include "Platform/Appearance.h"
#include "Platform/Pasteboard.h"
#include "Platform/Platform.h"
#include "Platform/UserDefaults.h"
#include "Support/SimPlatform.h"
#include "Support/WaitFor.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Kind = CalculatorButton::Kind;

namespace {

// A key press as X11 delivers it: Qt's key, the modifiers, and the keysym.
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

class FloatingCalculatorTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        setEnv(QStringLiteral("APP_STORE"), dir.path());
        model = std::make_unique<CalculatorModel>();
    }

    void type(const char* keys)
    {
        for (const char* c = keys; *c; ++c) {
            if (*c == '\n') {
                const QKeyEvent ret = key(Qt::Key_Return, 0xff0d);
                EXPECT_TRUE(FloatingCalculatorKeys::handle(ret, *model));
            } else {
                const QKeyEvent ev = character(*c);
                EXPECT_TRUE(FloatingCalculatorKeys::handle(ev, *model)) << *c;
            }
        }
    }

    QString clipboard() const { return Platform::PlainPasteboard::read().value_or(QString()); }

    QTemporaryDir dir;
    std::unique_ptr<CalculatorModel> model;
};

} // namespace

TEST_F(FloatingCalculatorTest, KeysMapToCalculatorButtons)
{
    struct Case {
        const char* name;
        QKeyEvent event;
        std::optional<QString> display; // none: the key is not taken
    };
    const Case cases[] = {
        {"digit", character('7'), QStringLiteral("7")},
        {"Alt leaves digits alone", character('5', Qt::AltModifier), QStringLiteral("5")},
        {"keypad digit by keysym", key(Qt::Key_3, 0xffb3, Qt::KeypadModifier), QStringLiteral("3")},
        {"arrow", key(Qt::Key_Left, 0xff51), std::nullopt},
        {"tab", key(Qt::Key_Tab, 0xff09), std::nullopt},
        {"space", character(' '), std::nullopt},
        {"Ctrl+Return", key(Qt::Key_Return, 0xff0d, Qt::ControlModifier), std::nullopt},
        {"Ctrl+Backspace", key(Qt::Key_Backspace, 0xff08, Qt::ControlModifier), std::nullopt},
        {"Ctrl+X", character('x', Qt::ControlModifier), std::nullopt},
        {"Ctrl+Shift+V", character('v', Qt::ControlModifier | Qt::ShiftModifier), std::nullopt},
        {"Ctrl+Alt+V", character('v', Qt::ControlModifier | Qt::AltModifier), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model = std::make_unique<CalculatorModel>();
        EXPECT_EQ(FloatingCalculatorKeys::handle(c.event, *model), c.display.has_value());
        if (c.display)
            EXPECT_EQ(model->engine().display(), *c.display);
        else
            EXPECT_EQ(model->engine().display(), QStringLiteral("0"));
    }
}

TEST_F(FloatingCalculatorTest, CommaTypingCalculatesAsAPeriodAndCopiesWithAComma)
{
    model->setDecimalSeparator(DecimalSeparator::comma);
    type("4,2x2\n");
    EXPECT_EQ(model->engine().display(), QStringLiteral("8.4"));
    const QKeyEvent copy = character('c', Qt::ControlModifier);
    EXPECT_TRUE(FloatingCalculatorKeys::handle(copy, *model));
    EXPECT_EQ(clipboard(), QStringLiteral("8,4"));

    FloatingCalculatorView view(*model, nullptr);
    EXPECT_EQ(view.displayCard()->resultLine()->text(), QStringLiteral("8,4"));
    EXPECT_EQ(view.basicKeypad()->key(Kind::decimal)->shownText(), QStringLiteral(","));
    EXPECT_EQ(view.basicKeypad()->key(Kind::decimal)->accessibleName(),
              QStringLiteral("Decimal separator"));
}

TEST_F(FloatingCalculatorTest, ShiftedCharactersAndKeypadOperatorsCalculate)
{
    // Shift+8 where it makes "*", keypad "+" by keysym, then Return.
    const QKeyEvent events[] = {character('6'), key(Qt::Key_Asterisk, '*', Qt::ShiftModifier),
                                character('7'), key(Qt::Key_Plus, 0xffab, Qt::KeypadModifier),
                                character('1'), key(Qt::Key_Enter, 0xff8d, Qt::KeypadModifier)};
    for (const QKeyEvent& event : events)
        EXPECT_TRUE(FloatingCalculatorKeys::handle(event, *model));
    EXPECT_EQ(model->engine().display(), QStringLiteral("43"));
}

TEST_F(FloatingCalculatorTest, TypedParenthesesGroupOnEitherKeypadAndAMeaninglessOneAlerts)
{
    for (const bool scientific : {false, true}) {
        SCOPED_TRACE(scientific ? "scientific keypad" : "basic keypad");
        model = std::make_unique<CalculatorModel>();
        model->setShowsScientific(scientific);
        FloatingCalculatorView view(*model, nullptr);
        view.show();
        type("12*(3+4)=");
        EXPECT_EQ(view.displayCard()->resultLine()->text(), QStringLiteral("84"));
        EXPECT_EQ(model->engine().tape().last().expression(), QStringLiteral("12 × (3 + 4)"));

        // A ")" with no group open is taken, changes nothing and sounds the alert.
        const int alerts = sim.sound->alerts;
        type("5)");
        EXPECT_EQ(sim.sound->alerts, alerts + 1);
        EXPECT_EQ(view.displayCard()->resultLine()->text(), QStringLiteral("5"));
        type("+(1\n");
        EXPECT_EQ(view.displayCard()->resultLine()->text(), QStringLiteral("6"));
    }
}

TEST_F(FloatingCalculatorTest, EscapeAndCClearTheEntryFirstThenEverything)
{
    type("12+3");
    ASSERT_TRUE(model->engine().canClearEntry());
    const QKeyEvent escape = key(Qt::Key_Escape, 0xff1b);
    EXPECT_TRUE(FloatingCalculatorKeys::handle(escape, *model));
    EXPECT_EQ(model->engine().display(), QStringLiteral("0"));
    EXPECT_TRUE(model->engine().pendingButton().has_value());
    type("C");
    EXPECT_FALSE(model->engine().pendingButton().has_value());
    EXPECT_EQ(model->engine().expression(), QString());
}

TEST_F(FloatingCalculatorTest, CtrlTFlipsTheStoredTapeAndCtrlVPastesOrRefuses)
{
    const bool before = model->showsFloatingTape();
    const QKeyEvent tape = character('t', Qt::ControlModifier);
    EXPECT_TRUE(FloatingCalculatorKeys::handle(tape, *model));
    EXPECT_EQ(model->showsFloatingTape(), !before);
    EXPECT_TRUE(FloatingCalculatorKeys::handle(tape, *model));
    EXPECT_EQ(model->showsFloatingTape(), before);
    EXPECT_EQ(Platform::userDefaults().optionalBool(CalculatorModel::showsTapeKey), before);

    const QKeyEvent paste = character('v', Qt::ControlModifier);
    Platform::PlainPasteboard::copy(QStringLiteral("hello"));
    EXPECT_TRUE(FloatingCalculatorKeys::handle(paste, *model));
    EXPECT_EQ(model->pasteRejections(), 1);
    Platform::PlainPasteboard::copy(QStringLiteral("2.5"));
    EXPECT_TRUE(FloatingCalculatorKeys::handle(paste, *model));
    type("1");
    EXPECT_EQ(model->engine().display(), QStringLiteral("2.51"));
}

TEST_F(FloatingCalculatorTest, SidePanelFollowsConversionThenTape)
{
    FloatingCalculatorView view(*model, nullptr);
    view.show();
    using Side = FloatingCalculatorView::SidePanel;
    model->setShowsFloatingTape(true);
    const int withTape = view.sizeHint().width();
    // The conversion's pickers are made only when it first shows.
    EXPECT_EQ(view.findChild<ConvertPanel*>(), nullptr);
    model->setShowsConversion(true);
    EXPECT_EQ(view.sidePanel(), Side::conversion);
    EXPECT_TRUE(view.convertPanel()->isVisibleTo(&view));
    EXPECT_FALSE(view.tape()->isVisibleTo(&view));
    EXPECT_EQ(view.sizeHint().width(), 256 + 16 + 296);
    model->setShowsConversion(false);
    EXPECT_EQ(view.sidePanel(), Side::tape);
    EXPECT_TRUE(model->showsFloatingTape());
    EXPECT_EQ(withTape, 196 + 16 + 296);
    model->setShowsFloatingTape(false);
    EXPECT_EQ(view.sidePanel(), Side::none);
    EXPECT_EQ(view.sizeHint().width(), 296);
    model->setShowsFloatingTape(true);
    EXPECT_EQ(view.sizeHint().width(), withTape);

    // A calculator made while the conversion is on shows it from its first opening.
    model->setShowsConversion(true);
    FloatingCalculatorView converting(*model, nullptr);
    converting.show();
    ASSERT_NE(converting.convertPanel(), nullptr);
    // (The side panel itself glides in as a picture of it.)
    EXPECT_FALSE(converting.convertPanel()->parentWidget()->isHidden());
    EXPECT_TRUE(converting.tape()->isHidden());
    EXPECT_EQ(converting.sizeHint().width(), 256 + 16 + 296);
}

TEST_F(FloatingCalculatorTest, DisplayKeepsItsHeightAndCopiesWithTheSeparator)
{
    FloatingCalculatorView view(*model, nullptr);
    EXPECT_EQ(view.displayCard()->expressionLine()->text(), QStringLiteral(" "));
    model->setDecimalSeparator(DecimalSeparator::comma);
    type("1.5+2.25=");
    EXPECT_EQ(view.displayCard()->resultLine()->text(), QStringLiteral("3,75"));
    emit view.displayCard()->copyRequested();
    EXPECT_EQ(clipboard(), QStringLiteral("3,75"));
    EXPECT_EQ(view.notice(), QStringLiteral("Copied"));
    emit view.tape()->copyButton()->clicked();
    EXPECT_EQ(clipboard(), QStringLiteral("1,5 + 2,25\n--------\n3,75"));
    EXPECT_EQ(view.notice(), QStringLiteral("Tape Copied"));
    const auto row = CalculatorTape::row(model->engine().tape().front(), DecimalSeparator::comma);
    EXPECT_EQ(row.accessibleText, QStringLiteral("1,5 + 2,25 equals 3,75"));
}

TEST_F(FloatingCalculatorTest, NoticesLastTheirOwnTimeOnTheClock)
{
    FloatingCalculatorView view(*model, nullptr);
    const auto advance = [&](int ms) {
        sim.clock->nowValue = sim.clock->nowValue.addMSecs(ms);
        view.expireNotices();
    };
    view.copy(QStringLiteral("1"), QStringLiteral("Copied"));
    advance(1199);
    EXPECT_EQ(view.notice(), QStringLiteral("Copied"));
    advance(1);
    EXPECT_FALSE(view.notice().has_value());

    // A refused paste shows "Not a number" for 1.4 s.
    Platform::PlainPasteboard::copy(QStringLiteral("hello"));
    model->paste();
    EXPECT_EQ(view.notice(), QStringLiteral("Not a number"));
    advance(1399);
    EXPECT_TRUE(view.notice().has_value());
    advance(1);
    EXPECT_FALSE(view.notice().has_value());

    // A newer, different notice outlives the first one's timer.
    view.showNotice(QStringLiteral("A"));
    advance(1000);
    view.showNotice(QStringLiteral("B"));
    advance(400);
    EXPECT_EQ(view.notice(), QStringLiteral("B"));
    advance(999);
    EXPECT_EQ(view.notice(), QStringLiteral("B"));
    advance(1);
    EXPECT_FALSE(view.notice().has_value());

    // The same notice twice ends with the first one's time.
    view.showNotice(QStringLiteral("A"));
    advance(700);
    view.showNotice(QStringLiteral("A"));
    advance(700);
    EXPECT_FALSE(view.notice().has_value());
}

TEST_F(FloatingCalculatorTest, KeypadsShowThePendingOperatorAndTheRightClearKey)
{
    FloatingCalculatorView view(*model, nullptr);
    EXPECT_EQ(view.basicKeypad()->keys().front()->shownText(), QStringLiteral("AC"));
    type("6*");
    EXPECT_TRUE(view.basicKeypad()->key(Kind::multiply)->isHighlighted());
    EXPECT_FALSE(view.basicKeypad()->key(Kind::add)->isHighlighted());
    type("2");
    EXPECT_EQ(view.basicKeypad()->keys().front()->shownText(), QStringLiteral("C"));

    EXPECT_EQ(FloatingScientificKeypad::buttons().size(), 21);
    EXPECT_EQ(FloatingScientificKeypad::buttons().back(), CalculatorButton(Kind::memorySubtract));
    model->setShowsScientific(true);
    EXPECT_FALSE(view.basicKeypad()->isVisibleTo(&view));
    EXPECT_TRUE(view.scientificKeypad()->isVisibleTo(&view));
    EXPECT_TRUE(view.toolbar()->anglePicker()->isVisibleTo(&view));
    EXPECT_EQ(view.toolbar()->keypadSwitch()->text(), QStringLiteral("Basic"));
    EXPECT_EQ(view.toolbar()->keypadSwitch()->symbol(), QStringLiteral("number.square"));
    view.toolbar()->radians()->click();
    EXPECT_EQ(model->angleUnit(), CalculatorEngine::AngleUnit::radians);
    EXPECT_EQ(model->engine().angleUnit(), CalculatorEngine::AngleUnit::radians);
    model->setShowsConversion(true);
    EXPECT_EQ(view.toolbar()->convertSwitch()->toolTip(), QStringLiteral("Show the Tape"));
}

TEST_F(FloatingCalculatorTest, KeysPaintedTogetherLookAsEachPaintedAlone)
{
    // Keys at rest that look alike share one picture of their plate within a paint; no key
    // may take the plate of another look: the pending operator, another role, the wide 0.
    const auto picture = [](QWidget& widget) {
        QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        Platform::Appearance::State state = sim.appearance->current;
        state.dark = dark;
        sim.appearance->set(state);
        FloatingBasicKeypad keypad(*model, {}, {});
        keypad.refresh(CalculatorButton(Kind::multiply), CalculatorButton(Kind::clearEntry));
        keypad.resize(272, 270);
        keypad.show();
        QApplication::processEvents();
        const QImage together = picture(keypad);
        for (FloatingKey* key : keypad.keys()) {
            SCOPED_TRACE(key->shownText().toStdString());
            // A turn of the event loop lets the shared plates go, so this one is drawn anew.
            QApplication::processEvents();
            EXPECT_TRUE(picture(*key) == together.copy(key->geometry()));
        }
        const QImage multiply = picture(*keypad.key(Kind::multiply));
        EXPECT_FALSE(multiply == picture(*keypad.key(Kind::divide)));
    }
}

TEST_F(FloatingCalculatorTest, TapeShowsPlaceholderLiveLineAndButtonsByContent)
{
    CalculatorTape tape({}, {}, CalculatorTape::Options{true});
    tape.setContent({}, DecimalSeparator::period, {});
    EXPECT_TRUE(tape.showsPlaceholder());
    EXPECT_FALSE(tape.showsButtons());
    tape.setContent({}, DecimalSeparator::period, QStringLiteral("2 +"));
    EXPECT_FALSE(tape.showsPlaceholder());
    EXPECT_FALSE(tape.showsButtons());
    EXPECT_EQ(tape.liveLine(), QStringLiteral("2 +"));
    tape.setContent({TapeEntry(QStringLiteral("2 + 3"), QStringLiteral("5"))},
                    DecimalSeparator::period, {});
    EXPECT_TRUE(tape.showsButtons());
    EXPECT_EQ(tape.size(), QSize(196, 360));
}

// A line wider than the tape shows "…" where it is cut, never a shorter line that reads as
// another calculation; a line that fits is shown whole.
TEST_F(FloatingCalculatorTest, TapeMarksWhereALongLineIsCut)
{
    CalculatorTape tape({}, {}, CalculatorTape::Options{true});
    const QString longExpression =
        QString::fromUtf8("9.87654321 × 1.23456789 − 12.1932631 × 100000000.01 − 123456.789012345");
    const QString longResult = QStringLiteral("123456789012345678901234567890.12");
    tape.setContent({TapeEntry(QStringLiteral("2 + 3"), QStringLiteral("5")),
                     TapeEntry(longExpression, longResult)},
                    DecimalSeparator::period, longExpression + QStringLiteral(" +"));
    tape.show();
    QApplication::processEvents();
    const QList<QLabel*> expressions =
        tape.findChildren<QLabel*>(QStringLiteral("tape.expression"));
    const QList<QLabel*> results = tape.findChildren<QLabel*>(QStringLiteral("tape.result"));
    ASSERT_EQ(expressions.size(), 2);
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(expressions[0]->text(), QStringLiteral("2 + 3"));
    EXPECT_EQ(results[0]->text(), QStringLiteral("= 5"));
    const QString cut = expressions[1]->text();
    EXPECT_TRUE(cut.startsWith(QChar(0x2026))) << cut.toStdString();
    EXPECT_TRUE(cut.endsWith(QStringLiteral("123456.789012345"))) << cut.toStdString();
    EXPECT_LE(expressions[1]->fontMetrics().horizontalAdvance(cut), expressions[1]->width());
    const QString sum = results[1]->text();
    EXPECT_TRUE(sum.contains(QChar(0x2026))) << sum.toStdString();
    EXPECT_TRUE(sum.startsWith(QStringLiteral("= 12"))) << sum.toStdString();
    EXPECT_TRUE(sum.endsWith(QStringLiteral(".12"))) << sum.toStdString();
    const auto* live = tape.findChild<QLabel*>(QStringLiteral("tape.live"));
    ASSERT_NE(live, nullptr);
    EXPECT_TRUE(live->text().startsWith(QChar(0x2026))) << live->text().toStdString();
    EXPECT_EQ(tape.liveLine(), longExpression + QStringLiteral(" +"));
}

TEST(FloatingKeyColors, FillAndLabelFollowRoleTintAndTheme)
{
    const QColor bg(200, 100, 50);
    const QColor accent(10, 20, 30);
    struct Case {
        const char* name;
        FloatingKeyRole role;
        bool highlighted;
        double tint;
        bool dark;
        QColor fill;
    };
    const auto alpha = [](QColor c, double a) {
        c.setAlphaF(static_cast<float>(a));
        return c;
    };
    const Case cases[] = {
        {"digit, tint 0, light", FloatingKeyRole::digit, false, 0, false, alpha(Qt::black, 0.06)},
        {"digit, tint 0, dark", FloatingKeyRole::digit, false, 0, true, alpha(Qt::white, 0.16)},
        {"function, tint 0", FloatingKeyRole::function, false, 0, false, alpha(Qt::black, 0.1)},
        {"digit, tinted, light", FloatingKeyRole::digit, false, 0.5, false, alpha(bg, 0.07)},
        {"function, tinted, dark", FloatingKeyRole::function, false, 0.5, true, alpha(bg, 0.3)},
        {"function, pending", FloatingKeyRole::function, true, 0.5, false, accent},
        {"operator", FloatingKeyRole::operatorKey, false, 0, false, alpha(accent, 0.92)},
        {"operator, pending", FloatingKeyRole::operatorKey, true, 0.5, false, alpha(accent, 0.55)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FloatingKeyInputs in{c.role, c.highlighted, c.tint, bg, accent, false, c.dark};
        const QColor fill = FloatingKeyColors::fill(in);
        EXPECT_EQ(fill.rgb(), c.fill.rgb());
        EXPECT_NEAR(fill.alphaF(), c.fill.alphaF(), 0.005);
    }
    FloatingKeyInputs pending{FloatingKeyRole::operatorKey, true, 0.5, bg, accent, true, false};
    EXPECT_EQ(FloatingKeyColors::foreground(pending), QColor(22, 22, 28));
    pending.darkText = false;
    EXPECT_EQ(FloatingKeyColors::foreground(pending), QColor(Qt::white));
    pending.role = FloatingKeyRole::digit;
    EXPECT_EQ(FloatingKeyColors::foreground(pending), QColor(Qt::black));
    EXPECT_NEAR(FloatingKeyColors::listFill(
                    {FloatingKeyRole::operatorKey, true, 0, bg, accent, false, false})
                    .alphaF(),
                0.6, 0.005);
}

TEST_F(FloatingCalculatorTest, KeysNoticesAndKeypadsMoveAndComeToRest)
{
    FloatingCalculatorView view(*model, nullptr);
    view.show();
    QApplication::processEvents();

    // A key darkens quickly as it goes down and fades back after the release.
    FloatingKey* seven = view.basicKeypad()->key(CalculatorButton::digit(7));
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->pressAmount(), 0);
    emit seven->pressed();
    EXPECT_TRUE(waitFor([&] { return seven->pressAmount() == 1; }));
    emit seven->released();
    QApplication::processEvents();
    EXPECT_GT(seven->pressAmount(), 0) << "the release fades rather than snapping back";
    EXPECT_TRUE(waitFor([&] { return seven->pressAmount() == 0; }));

    // The scientific keypad slides in over the basic one, which takes no clicks from the start.
    KeypadSwitch& keypads = *view.keypadSwitch();
    const QPoint home = view.basicKeypad()->pos();
    model->setShowsScientific(true);
    EXPECT_TRUE(keypads.isMoving());
    EXPECT_TRUE(view.basicKeypad()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(view.scientificKeypad()->isVisibleTo(&view));
    EXPECT_TRUE(waitFor([&] { return !keypads.isMoving(); }));
    EXPECT_FALSE(view.basicKeypad()->isVisibleTo(&view));
    EXPECT_EQ(view.scientificKeypad()->property(KeypadSwitch::fadeProperty).toDouble(), 1)
        << "drawn whole at rest";
    EXPECT_EQ(view.basicKeypad()->pos(), home) << "the basic keypad keeps its place";

    // With reduced motion the way back lands at once.
    Platform::Appearance::State reduced = sim.appearance->current;
    reduced.reduceMotion = true;
    sim.appearance->set(reduced);
    model->setShowsScientific(false);
    EXPECT_FALSE(keypads.isMoving());
    EXPECT_TRUE(view.basicKeypad()->isVisibleTo(&view));
    EXPECT_FALSE(view.scientificKeypad()->isVisibleTo(&view));
    reduced.reduceMotion = false;
    sim.appearance->set(reduced);

    // A notice fades in, and out once its time ends, keeping its text while it goes.
    view.copy(QStringLiteral("1"), QStringLiteral("Copied"));
    CalculatorNotice& notice = *view.noticeLabel();
    EXPECT_TRUE(notice.isVisible());
    EXPECT_TRUE(waitFor([&] { return notice.presence() == 1; }));
    sim.clock->nowValue = sim.clock->nowValue.addMSecs(1200);
    view.expireNotices();
    EXPECT_FALSE(view.notice().has_value());
    EXPECT_TRUE(notice.isVisible());
    EXPECT_EQ(notice.text(), QStringLiteral("Copied"));
    EXPECT_TRUE(waitFor([&] { return !notice.isVisible(); }));
}

TEST_F(FloatingCalculatorTest, TheSidePanelGlidesInOnlyAsTheCalculatorFirstOpens)
{
    model->setShowsFloatingTape(true);
    FloatingCalculatorView view(*model, nullptr);
    view.show();
    const QSize opened = view.size();
    EXPECT_TRUE(view.isSidePanelGliding());
    EXPECT_FALSE(view.tape()->isVisibleTo(&view)) << "its picture glides, not the tape";
    // The glide starts unseen: the first frame does not wait for a picture of the tape.
    SidePanelPicture* picture = nullptr;
    for (QWidget* child : view.findChildren<QWidget*>()) {
        if (auto* found = dynamic_cast<SidePanelPicture*>(child))
            picture = found;
    }
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->hasPicture());
    QPointer<SidePanelPicture> glide(picture);
    EXPECT_TRUE(waitFor([&] { return !glide || glide->hasPicture(); }));
    EXPECT_TRUE(glide) << "the picture is taken as the glide begins to show, before it ends";
    EXPECT_TRUE(waitFor([&] { return !view.isSidePanelGliding(); }));
    EXPECT_TRUE(view.tape()->isVisibleTo(&view));
    EXPECT_EQ(view.size(), opened) << "the calculator's size never moved";

    // Opened again, the side panel stands in place at once: it has appeared.
    view.hide();
    view.show();
    EXPECT_FALSE(view.isSidePanelGliding());
    EXPECT_TRUE(view.tape()->isVisibleTo(&view));

    // Hiding the tape while it glides shows the real state at once; without a side panel the
    // row takes no room for it.
    FloatingCalculatorView fresh(*model, nullptr);
    fresh.show();
    EXPECT_TRUE(fresh.isSidePanelGliding());
    model->setShowsFloatingTape(false);
    EXPECT_FALSE(fresh.isSidePanelGliding());
    EXPECT_FALSE(fresh.tape()->isVisibleTo(&fresh));
    EXPECT_TRUE(waitFor([&] { return fresh.sizeHint().width() == 296; }));
}
