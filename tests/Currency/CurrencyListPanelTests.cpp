// The currency list panel on the offscreen platform: the rows' amounts as the user types and
// clicks, pinning, the placeholder, the freshness icon on a driven clock, codes the catalogue
// lacks, and the panel that drops from its icon and hides on Escape.

#include "Currency/CurrencyListView.h"
#include "Currency/CurrencyModel.h"
#include "Currency/CurrencyPanelController.h"
#include "Floating/ListPanels/ListPanel.h"
#include "Floating/Pieces/PanelHeader.h"
#include "Support/SimPlatform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace CurrencyKit;

namespace {

class CurrencyListPanelTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        setEnv(QStringLiteral("APP_STORE"), dir.path());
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
        auto& controller = CurrencyPanelController::shared();
        controller.resetForTesting();
        controller.makeContent = {};
        controller.keyHandler = {};
        view.reset();
        model.reset();
        SimPlatformTest::TearDown();
    }
    CurrencyListView& makeView(bool hints = true)
    {
        CurrencyListView::Hooks hooks;
        hooks.showUsageHints = [hints] { return hints; };
        hooks.openSettings = [this] { ++settingsOpened; };
        hooks.closePanel = [this] { ++closed; };
        view = std::make_unique<CurrencyListView>(*model, hooks);
        view->show();
        return *view;
    }
    void type(const QString& text)
    {
        QLineEdit* field = view->row(view->activeCode())->field();
        ASSERT_NE(field, nullptr);
        field->setText(text);
        emit field->textEdited(text);
    }
    QString shown(const QString& code) const { return view->row(code)->amountText(); }

    QTemporaryDir dir;
    std::unique_ptr<CurrencyModel> model;
    std::unique_ptr<CurrencyListView> view;
    int settingsOpened = 0;
    int closed = 0;
};

} // namespace

TEST_F(CurrencyListPanelTest, RowsConvertTheTypedAmountAndAClickCarriesItsValueOver)
{
    makeView();
    struct Step {
        const char* name;
        std::function<void()> act;
        QString active, usd, eur, gbp;
    };
    const Step steps[] = {
        {"first shown", [] {}, "USD", "1", "0.9200", "0.7900"},
        {"type 100", [&] { type("100"); }, "USD", "100", "92.00", "79.00"},
        {"a comma", [&] { type("1,5"); }, "USD", "1,5", "", ""},
        {"an empty field", [&] { type(""); }, "USD", "", "", ""},
        {"a leading space", [&] { type(" 5"); }, "USD", " 5", "", ""},
        {"hex", [&] { type("0x10"); }, "USD", "0x10", "", ""},
        {"inf", [&] { type("inf"); }, "USD", "inf", "", ""},
        {"an exponent", [&] { type("1e2"); }, "USD", "1e2", "92.00", "79.00"},
        {"type 100 again", [&] { type("100"); }, "USD", "100", "92.00", "79.00"},
        {"click GBP", [&] { view->activate("GBP"); }, "GBP", "100.00", "92.00", "79.00"},
        {"click GBP again", [&] { view->activate("GBP"); }, "GBP", "100.00", "92.00", "79.00"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(view->activeCode(), step.active);
        EXPECT_EQ(shown("USD"), step.usd);
        EXPECT_EQ(shown("EUR"), step.eur);
        EXPECT_EQ(shown("GBP"), step.gbp);
        for (CurrencyRow* row : view->rows()) {
            EXPECT_EQ(row->isActive(), row->code() == step.active);
            EXPECT_EQ(row->field() != nullptr, row->isActive());
        }
    }
    EXPECT_EQ(view->row("GBP")->field()->text(), QStringLiteral("79.00"));
}

TEST_F(CurrencyListPanelTest, ARowWithNothingToShowStartsAtOneAndTheActiveRowCannotBePinned)
{
    CurrencyListView& v = makeView();
    model->addToWatchlist("JPY");
    EXPECT_EQ(shown("JPY"), QString()) << "the table has no JPY rate";
    EXPECT_EQ(shown("EUR"), QStringLiteral("0.9200"));
    v.activate("JPY");
    EXPECT_EQ(v.activeAmount(), QStringLiteral("1"));

    v.activate("USD");
    EXPECT_EQ(v.row("USD")->makeContextMenu(), nullptr);
    std::unique_ptr<QMenu> menu(v.row("EUR")->makeContextMenu());
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Pin to Menu Bar Icon"));
    menu->actions().front()->trigger();
    EXPECT_EQ(model->pinnedPair(), (PinnedPair{"USD", "EUR"}));
    EXPECT_EQ(CurrencyModel().pinnedPair(), (PinnedPair{"USD", "EUR"})) << "saved";
}

TEST_F(CurrencyListPanelTest, AnEmptyWatchlistShowsThePlaceholderAndTheActiveCodeIsRepaired)
{
    for (const bool hints : {true, false}) {
        SCOPED_TRACE(hints);
        model->setWatchlist({});
        CurrencyListView& v = makeView(hints);
        EXPECT_TRUE(v.showsPlaceholder());
        EXPECT_TRUE(v.placeholder()->isVisible());
        EXPECT_EQ(v.placeholderDescription()->isVisible(), hints);
        EXPECT_TRUE(v.refreshButton()->isVisible()) << "the footer stays";
        EXPECT_EQ(v.activeCode(), QStringLiteral("USD"));
    }

    // Removing the active code leaves no editable row until the view comes on screen again.
    model->setWatchlist({"USD", "EUR", "GBP"});
    CurrencyListView& v = makeView();
    EXPECT_FALSE(v.showsPlaceholder());
    type("250");
    model->removeFromWatchlist("USD");
    for (CurrencyRow* row : v.rows())
        EXPECT_FALSE(row->isActive());
    v.hide();
    v.show();
    EXPECT_EQ(v.activeCode(), QStringLiteral("EUR"));
    EXPECT_EQ(v.activeAmount(), QStringLiteral("250"));
    EXPECT_EQ(v.row("EUR")->field()->text(), QStringLiteral("250"));
}

TEST_F(CurrencyListPanelTest, TheFooterTellsFreshnessAndTheErrorLineFollowsTheModel)
{
    CurrencyListView& v = makeView();
    const QDateTime fetched = model->table()->fetchedAt;
    struct Case {
        qint64 age;
        const char* symbol;
    };
    for (const Case& c : {Case{0, "clock"}, Case{10800, "clock"}, Case{10801, "wifi.slash"}}) {
        SCOPED_TRACE(c.age);
        sim.clock->nowValue = fetched.addSecs(c.age);
        model->setPinnedPair(PinnedPair{"USD", "GBP"}); // any change redraws
        model->setPinnedPair(std::nullopt);
        EXPECT_EQ(v.freshnessSymbol(), QString::fromLatin1(c.symbol));
    }
    EXPECT_EQ(v.freshnessLabel()->accessibleName(),
              CacheFreshnessText::text(model->table(), sim.clock->nowValue));
    model->setTable(std::nullopt);
    EXPECT_EQ(v.freshnessSymbol(), QStringLiteral("clock"));
    EXPECT_EQ(v.freshnessLabel()->accessibleName(), QStringLiteral("No rates yet."));
    EXPECT_EQ(shown("EUR"), QString());
    EXPECT_FALSE(v.errorLine()->isVisible());

    EXPECT_EQ(v.refreshButton()->toolTip(), QStringLiteral("Refresh Now"));
    EXPECT_EQ(v.closeButton()->toolTip(), QStringLiteral("Close This Panel (Escape)"));
    v.settingsButton()->click();
    v.closeButton()->click();
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(v.header()->title(), QStringLiteral("Currency"));
}

TEST_F(CurrencyListPanelTest, ACodeTheCatalogueLacksShowsTheWhiteFlagAndItsCode)
{
    model->setWatchlist({"USD", "AED"}); // a code of the keyed service; no key here
    CurrencyListView& v = makeView();
    CurrencyRow* row = v.row("AED");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->flagText(), CurrencyCatalog::unknownFlag);
    EXPECT_EQ(row->nameText(), QStringLiteral("AED"));
    EXPECT_EQ(row->codeText(), QStringLiteral("AED"));
    EXPECT_EQ(v.row("USD")->nameText(), QStringLiteral("United States Dollar"));
}

TEST_F(CurrencyListPanelTest, ThePanelTogglesUnderItsIconAndHidesOnEscape)
{
    auto& controller = CurrencyPanelController::shared();
    controller.configure(model.get());
    controller.makeContent = [this](QObject*) -> QWidget* {
        return new CurrencyListView(*model, {});
    };
    const Platform::ScreenRect button{1300, 876, 60, 24};
    controller.hide(); // before the first show: nothing
    EXPECT_FALSE(controller.panel());
    controller.toggle(button);
    ListPanel* panel = controller.panel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->size(), QSize(340, 460));
    EXPECT_EQ(panel->frame().x + panel->frame().width, 1360);
    EXPECT_EQ(panel->frame().y + panel->frame().height, 872);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(panel, &escape);
    EXPECT_FALSE(panel->isVisible());
    controller.toggle(button);
    EXPECT_EQ(controller.panel(), panel);
    EXPECT_TRUE(panel->isVisible());
    controller.toggle(button);
    EXPECT_FALSE(panel->isVisible());
}
