// The floating currency converter offscreen: the cards' amounts and rate lines as the user
// types and clicks, copies and their toasts on a driven clock, the card area's height, the
// rate strip's freshness and what the view fetches when it comes on screen.

#include "Currency/CurrencyModel.h"
#include "Currency/CurrencyProviderConfig.h"
#include "Currency/FloatingCurrencyState.h"
#include "Currency/FloatingCurrencyView.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Platform/Pasteboard.h"
#include "Support/LoopbackServer.h"
#include "Support/SimPlatform.h"
#include "Support/WaitFor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace CurrencyKit;

namespace {

class FloatingCurrencyTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        setEnv(QStringLiteral("APP_STORE"), dir.path());
        FloatingCurrencyState::shared().resetForTesting();
        model = std::make_unique<CurrencyModel>();
        model->setWatchlist({"USD", "EUR", "GBP"});
        RateTable table;
        table.base = QStringLiteral("USD");
        table.rates = {{"EUR", 0.92}, {"GBP", 0.79}};
        table.fetchedAt = sim.clock->nowValue;
        model->setTable(table);
    }
    void TearDown() override
    {
        FloatingCurrencyState::shared().resetForTesting();
        SimPlatformTest::TearDown();
    }
    std::unique_ptr<FloatingCurrencyView> makeView()
    {
        auto view = std::make_unique<FloatingCurrencyView>(*model, FloatingCurrencyState::shared());
        view->appeared();
        return view;
    }
    void type(FloatingCurrencyView& view, const QString& text)
    {
        QLineEdit* field = view.card(FloatingCurrencyState::shared().activeCode())->field();
        ASSERT_NE(field, nullptr);
        field->setText(text);
        emit field->textEdited(text);
    }
    QString clipboard() const { return Platform::PlainPasteboard::read().value_or(QString()); }

    QTemporaryDir dir;
    std::unique_ptr<CurrencyModel> model;
};

} // namespace

namespace {

void click(QLineEdit& field, QPoint at)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, field.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&field, &event);
    }
}

void typeKeys(QLineEdit& field, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(&field, &press);
    }
}

} // namespace

TEST_F(FloatingCurrencyTest, TheFirstKeyAfterComingIntoTheAmountReplacesIt)
{
    struct Case {
        const char* how;
        std::function<void(QLineEdit&)> comeIn;
    };
    const Case cases[] = {
        {"a click before the amount", [](QLineEdit& f) { click(f, QPoint(2, f.height() / 2)); }},
        {"a click after the amount",
         [](QLineEdit& f) { click(f, QPoint(f.width() - 2, f.height() / 2)); }},
        {"the keyboard", [](QLineEdit& f) { f.setFocus(Qt::TabFocusReason); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        FloatingCurrencyState::shared().resetForTesting();
        auto view = makeView();
        view->show();
        QApplication::setActiveWindow(view.get());
        QLineEdit* field = view->card(QStringLiteral("USD"))->field();
        ASSERT_NE(field, nullptr);
        ASSERT_EQ(field->text(), QStringLiteral("1"));
        c.comeIn(*field);
        ASSERT_TRUE(field->hasFocus());
        typeKeys(*field, QStringLiteral("25"));
        EXPECT_EQ(field->text(), QStringLiteral("25"));
        EXPECT_EQ(view->card(QStringLiteral("EUR"))->amountText(), QStringLiteral("23.00"));
        // Once in, a click places the cursor as usual.
        click(*field, QPoint(field->width() - 2, field->height() / 2));
        typeKeys(*field, QStringLiteral("0"));
        EXPECT_EQ(field->text(), QStringLiteral("250"));
        field->clearFocus();
    }
}

// The converter has one thing to type into: its active amount takes the keys as soon as the
// panel has them, after a click anywhere on the active card, and on the card a click made active.
TEST_F(FloatingCurrencyTest, TheActiveAmountTakesTheKeysWheneverThePanelHasThem)
{
    const auto pressOn = [](QWidget* widget) {
        const QPoint at(widget->width() / 2, widget->height() / 2);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(widget, &event);
        }
    };
    auto view = makeView();
    view->show();
    QApplication::setActiveWindow(view.get());
    QLineEdit* field = view->card(QStringLiteral("USD"))->field();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->hasFocus()) << "the panel took the keyboard";
    typeKeys(*field, QStringLiteral("25"));
    EXPECT_EQ(field->text(), QStringLiteral("25")) << "the first key replaced the amount";

    // The flag, the name and the rate line are the card's too.
    const QList<QLabel*> labels = view->card(QStringLiteral("USD"))->findChildren<QLabel*>();
    ASSERT_GE(labels.size(), 3);
    for (QLabel* label : labels.mid(0, 3)) {
        SCOPED_TRACE(label->text().toStdString());
        field->clearFocus();
        pressOn(label);
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(field->selectedText(), field->text()) << "what is typed next replaces it";
    }

    pressOn(view->card(QStringLiteral("EUR")));
    QLineEdit* euro = view->card(QStringLiteral("EUR"))->field();
    ASSERT_NE(euro, nullptr);
    EXPECT_TRUE(euro->hasFocus()) << "the card made active takes the keys next";
    typeKeys(*euro, QStringLiteral("10"));
    EXPECT_EQ(FloatingCurrencyState::shared().activeAmount(), QStringLiteral("10"));
}

TEST_F(FloatingCurrencyTest, CardsConvertTheTypedAmountAndAClickCarriesItsValueOver)
{
    auto view = makeView();
    struct Step {
        const char* name;
        std::function<void()> act;
        QString usd, eur, gbp;
        QString eurRate, gbpRate;
    };
    const Step steps[] = {
        {"first shown", [] {}, "1", "0.9200", "0.7900", "1 USD = 0.9200 EUR", "1 USD = 0.7900 GBP"},
        {"type 100", [&] { type(*view, "100"); }, "100", "92.00", "79.00", "1 USD = 0.9200 EUR",
         "1 USD = 0.7900 GBP"},
        {"a comma does not parse", [&] { type(*view, "1,5"); }, "1,5", "", "", "1 USD = 0.9200 EUR",
         "1 USD = 0.7900 GBP"},
        {"a leading space does not parse", [&] { type(*view, " 1"); }, " 1", "", "",
         "1 USD = 0.9200 EUR", "1 USD = 0.7900 GBP"},
        {"hex does not parse", [&] { type(*view, "0x10"); }, "0x10", "", "", "1 USD = 0.9200 EUR",
         "1 USD = 0.7900 GBP"},
        {"type 100 and click GBP",
         [&] {
             type(*view, "100");
             emit view->card("GBP")->activated("GBP");
         },
         "100.00", "92.00", "79.00", "1 GBP = 1.16 EUR", ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(view->card("USD")->amountText(), step.usd);
        EXPECT_EQ(view->card("EUR")->amountText(), step.eur);
        EXPECT_EQ(view->card("GBP")->amountText(), step.gbp);
        EXPECT_EQ(view->card("EUR")->rateLineText(), step.eurRate);
        if (!step.gbpRate.isEmpty()) {
            EXPECT_EQ(view->card("GBP")->rateLineText(), step.gbpRate);
        }
    }
    EXPECT_TRUE(view->card("GBP")->isActive());
    EXPECT_EQ(view->card("USD")->rateLineText(), QStringLiteral("1 GBP = 1.27 USD"));
    EXPECT_EQ(view->card("EUR")->toolTip(), QStringLiteral("Click to convert from EUR"));
    EXPECT_EQ(view->card("GBP")->toolTip(), QStringLiteral("Type an amount"));
    EXPECT_EQ(view->card("GBP")->field()->accessibleName(), QStringLiteral("GBP amount"));
}

TEST_F(FloatingCurrencyTest, CopiesPutTheTextOnThePasteboardAndToastForTheirOwnTime)
{
    auto view = makeView();
    type(*view, "100");
    emit view->card("GBP")->activated("GBP");
    const auto advance = [&](int ms) {
        sim.clock->nowValue = sim.clock->nowValue.addMSecs(ms);
        view->expireToast();
    };
    view->copyActive();
    EXPECT_EQ(clipboard(), QStringLiteral("79.00"));
    EXPECT_EQ(view->toast(), QStringLiteral("Copied 79.00 GBP"));
    advance(600);
    emit view->card("EUR")->copyAmountRequested("EUR");
    EXPECT_EQ(clipboard(), QStringLiteral("92.00"));
    advance(600);
    EXPECT_EQ(view->toast(), QStringLiteral("Copied 92.00 EUR"));
    advance(599);
    EXPECT_TRUE(view->toast().has_value());
    advance(1);
    EXPECT_FALSE(view->toast().has_value());

    // Nothing to copy: no pasteboard change, and the toast says why.
    type(*view, "");
    const qint64 changes = Platform::pasteboard().general().changeCount();
    view->copyActive();
    EXPECT_EQ(view->toast(), QStringLiteral("Nothing to copy"));
    type(*view, "1,5");
    emit view->card("EUR")->copyAmountRequested("EUR");
    EXPECT_EQ(view->toast(), QStringLiteral("Not a number"));
    EXPECT_EQ(Platform::pasteboard().general().changeCount(), changes);
}

TEST_F(FloatingCurrencyTest, RefusedCopiesAndPastesAreSaid)
{
    model->setWatchlist({"USD", "EUR", "JPY"});
    auto view = makeView();
    type(*view, "100");
    const qint64 changes = Platform::pasteboard().general().changeCount();
    emit view->card("JPY")->copyAmountRequested("JPY");
    EXPECT_EQ(view->toast(), QStringLiteral("No rate for JPY"));
    EXPECT_EQ(Platform::pasteboard().general().changeCount(), changes);

    // Ctrl+V in the amount field with no text on the pasteboard.
    Platform::pasteboard().general().clearContents();
    QLineEdit* field = view->card("USD")->field();
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("v"));
    QApplication::sendEvent(field, &paste);
    EXPECT_EQ(view->toast(), QStringLiteral("Nothing to paste"));
    EXPECT_EQ(field->text(), QStringLiteral("100"));
}

TEST_F(FloatingCurrencyTest, ClickingACardWithoutAnAmountStartsItAtOne)
{
    model->setWatchlist({"USD", "EUR", "JPY"});
    auto view = makeView();
    EXPECT_EQ(view->card("JPY")->amountText(), QString());
    EXPECT_EQ(view->card("JPY")->rateLineText(), QStringLiteral("JPY"));
    emit view->card("JPY")->activated("JPY");
    EXPECT_EQ(FloatingCurrencyState::shared().activeAmount(), QStringLiteral("1"));
    // The active code lacks a rate: every other card is empty and shows its code.
    EXPECT_EQ(view->card("EUR")->amountText(), QString());
    EXPECT_EQ(view->card("EUR")->rateLineText(), QStringLiteral("EUR"));
}

TEST_F(FloatingCurrencyTest, TheCardAreaShowsAtMostSixCards)
{
    const QStringList codes{"USD", "EUR", "GBP", "JPY", "CHF", "CAD", "AUD"};
    struct Case {
        int count;
        int height;
    };
    for (const Case c : {Case{1, 62}, Case{5, 350}, Case{6, 422}, Case{7, 422}}) {
        SCOPED_TRACE(c.count);
        model->setWatchlist(codes.mid(0, c.count));
        auto view = makeView();
        ASSERT_NE(view->cardArea(), nullptr);
        EXPECT_EQ(view->cardArea()->height(), c.height);
        EXPECT_EQ(view->cards().size(), c.count);
    }
    model->setWatchlist({});
    auto view = makeView();
    EXPECT_TRUE(view->showsEmptyCard());
    EXPECT_EQ(FloatingCurrencyState::shared().activeCode(), QStringLiteral("USD"));
    EXPECT_EQ(view->QWidget::width(), FloatingCurrencyView::width);
}

TEST_F(FloatingCurrencyTest, UnknownCodesGetAWhiteFlagAndTheirCodeAsName)
{
    model->setWatchlist({"USD", "ZZZ"});
    auto view = makeView();
    EXPECT_EQ(view->card("ZZZ")->flagText(), QStringLiteral("\U0001F3F3\uFE0F"));
    EXPECT_EQ(view->card("ZZZ")->nameText(), QStringLiteral("ZZZ"));
    EXPECT_EQ(view->card("ZZZ")->rateLineText(), QStringLiteral("ZZZ"));
}

TEST_F(FloatingCurrencyTest, TheStripTurnsStaleAfterThreeHoursAndShowsTheFetchError)
{
    auto view = makeView();
    EXPECT_EQ(view->rateStripSymbol(), QStringLiteral("clock"));
    sim.clock->nowValue = model->table()->fetchedAt.addSecs(10800);
    emit model->changed();
    EXPECT_FALSE(view->isStale());
    EXPECT_EQ(view->rateStripSymbol(), QStringLiteral("clock"));
    sim.clock->nowValue = model->table()->fetchedAt.addSecs(10801);
    emit model->changed();
    EXPECT_TRUE(view->isStale());
    EXPECT_EQ(view->rateStripSymbol(), QStringLiteral("wifi.slash"));
    EXPECT_EQ(view->rateStripText(), QStringLiteral("As of 3 hours ago"));
}

// The strip's refresh arrow is drawn again when the appearance switches, as its other glyph is:
// a dark look's light arrow would all but vanish on the light strip.
TEST_F(FloatingCurrencyTest, TheRefreshArrowFollowsTheAppearance)
{
    auto view = makeView();
    QToolButton* refresh = nullptr;
    for (auto* button : view->findChildren<QToolButton*>())
        if (button->accessibleName() == QStringLiteral("Refresh Rates Now"))
            refresh = button;
    ASSERT_NE(refresh, nullptr);
    // The mean grey of the arrow's solid pixels.
    const auto ink = [refresh] {
        const QImage image = refresh->icon().pixmap(QSize(14, 14), 2.0).toImage();
        int sum = 0, count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 200) {
                    sum += qGray(image.pixel(x, y));
                    ++count;
                }
        return count ? sum / count : -1;
    };
    FloatingEnvironment::of(view.get()).setDark(true);
    const int onDark = ink();
    FloatingEnvironment::of(view.get()).setDark(false);
    const int onLight = ink();
    EXPECT_GT(onDark, 128) << "a light arrow in the dark";
    EXPECT_LT(onLight, 128) << "a dark arrow in the light";
}

TEST_F(FloatingCurrencyTest, ComingOnScreenFetchesOnlyWithoutATable)
{
    LoopbackServer::useRealHttp();
    LoopbackServer server;
    server.route("/v1/latest?from=USD",
                 {200, R"({"amount":1.0,"base":"USD","rates":{"EUR":0.5,"GBP":0.25}})", false});
    sim.bundle->infoValue.insert(CurrencyProviderConfig::ratesURLKey, server.origin());

    auto view = makeView();
    EXPECT_EQ(model->refreshesFinished(), 0);
    // Stale rates are not fetched by the view either.
    sim.clock->nowValue = sim.clock->nowValue.addDays(2);
    view->appeared();
    EXPECT_EQ(model->refreshesFinished(), 0);

    model->setTable(std::nullopt);
    EXPECT_EQ(view->card("EUR")->amountText(), QString());
    EXPECT_EQ(view->rateStripText(), QStringLiteral("No rates yet."));
    view->appeared();
    ASSERT_TRUE(waitFor([&] { return model->refreshesFinished() == 1; }, 10000));
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_EQ(view->card("EUR")->amountText(), QStringLiteral("0.5000"));
}
