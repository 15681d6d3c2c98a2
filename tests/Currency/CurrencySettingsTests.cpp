// The Currency settings pane offscreen: the currencies the picker offers with and without a
// key, adding and removing watchlist codes, codes the catalogue lacks, the sections each kind
// of run gets, and the rates section against a loopback rate service.

#include "Currency/CurrencyModel.h"
#include "Currency/CurrencyProviderConfig.h"
#include "Currency/CurrencySettings.h"
#include "Support/LoopbackServer.h"
#include "Support/SimPlatform.h"
#include "Support/WaitFor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace CurrencyKit;

namespace {

class CurrencySettingsTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        setEnv(QStringLiteral("APP_STORE"), dir.path());
        model = std::make_unique<CurrencyModel>();
    }
    std::unique_ptr<CurrencySettings> makePane(bool floating = false)
    {
        CurrencySettings::Hooks hooks;
        hooks.applyVisibility = [this] { ++visibilityApplied; };
        if (floating)
            hooks.floatingSection = [] { return new QGroupBox(QStringLiteral("Floating Tool")); };
        return std::make_unique<CurrencySettings>(*model, hooks);
    }
    static void choose(QComboBox& picker, int index)
    {
        picker.setCurrentIndex(index);
        emit picker.activated(index);
    }

    QTemporaryDir dir;
    std::unique_ptr<CurrencyModel> model;
    int visibilityApplied = 0;
};

} // namespace

TEST_F(CurrencySettingsTest, ThePickerOffersTheCatalogueLessTheWatchlist)
{
    EXPECT_EQ(model->watchlist(), (QStringList{"USD", "EUR", "GBP", "MXN", "TRY"}));
    struct Case {
        bool key;
        qsizetype count;
    };
    for (const Case& c : {Case{false, 25}, Case{true, 148}}) {
        SCOPED_TRACE(c.key);
        const auto available =
            CurrencySettings::availableToAdd(CurrencyCatalog::all(c.key), model->watchlist());
        EXPECT_EQ(available.size(), c.count);
        EXPECT_EQ(available.front().code, QStringLiteral("AUD"));
    }
    EXPECT_EQ(CurrencySettings::choiceTitle(
                  *CurrencyCatalog::find(CurrencyCatalog::all(false), QStringLiteral("EUR"))),
              QStringLiteral("🇪🇺 Euro (EUR)"));

    auto pane = makePane();
    QComboBox* picker = pane->addPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->count(), 26);
    EXPECT_EQ(picker->itemText(0), CurrencySettings::chooseTitle);
    choose(*picker, 0);
    EXPECT_EQ(model->watchlist().size(), 5);

    choose(*picker, 1); // AUD
    EXPECT_EQ(model->watchlist().last(), QStringLiteral("AUD"));
    picker = pane->addPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->currentText(), CurrencySettings::chooseTitle);
    EXPECT_EQ(picker->count(), 25);
    EXPECT_EQ(pane->rowTexts().last(), QStringLiteral("🇦🇺 Australian Dollar AUD"));
    EXPECT_EQ(CurrencyModel().watchlist().last(), QStringLiteral("AUD")) << "saved";
}

TEST_F(CurrencySettingsTest, EveryCurrencyShownRemovesThePickerAndARemovalBringsItBack)
{
    QStringList all;
    for (const SupportedCurrency& currency : CurrencyCatalog::all(false))
        all << currency.code;
    model->setWatchlist(all + QStringList{"AED"}); // AED: only the keyed service has it
    auto pane = makePane();
    EXPECT_EQ(pane->addPicker(), nullptr);
    ASSERT_EQ(pane->rowTexts().size(), 31);
    EXPECT_EQ(pane->rowTexts().last(), CurrencyCatalog::unknownFlag + QStringLiteral(" AED AED"));

    pane->removeButtons().last()->click();
    EXPECT_FALSE(model->watchlist().contains(QStringLiteral("AED")));
    EXPECT_EQ(pane->addPicker(), nullptr);
    pane->removeButtons().front()->click(); // AUD
    ASSERT_TRUE(pane->addPicker());
    EXPECT_EQ(pane->addPicker()->count(), 2);
    EXPECT_EQ(pane->addPicker()->itemData(1).toString(), QStringLiteral("AUD"));
}

TEST_F(CurrencySettingsTest, TheSwitchAppliesTheIconsAndTheSectionsFollowTheRun)
{
    EXPECT_EQ(makePane(false)->sectionTitles(),
              (QStringList{"Module", "Rates", "Currencies Shown"}));
    auto pane = makePane(true);
    EXPECT_EQ(pane->sectionTitles(),
              (QStringList{"Module", "Floating Tool", "Rates", "Currencies Shown"}));
    EXPECT_EQ(visibilityApplied, 0);
    EXPECT_TRUE(pane->enableSwitch().isChecked());
    pane->enableSwitch().setChecked(false);
    EXPECT_FALSE(model->isEnabled());
    EXPECT_EQ(visibilityApplied, 1);
    model->setEnabled(true);
    EXPECT_TRUE(pane->enableSwitch().isChecked());
    EXPECT_EQ(visibilityApplied, 1);
}

TEST_F(CurrencySettingsTest, RefreshNowShowsTheErrorUntilARefreshSucceeds)
{
    LoopbackServer::useRealHttp();
    LoopbackServer server;
    server.route("/v1/latest?from=USD", {503, R"({"base":"USD","rates":{"EUR":0.5}})", false});
    sim.bundle->infoValue.insert(CurrencyProviderConfig::ratesURLKey, server.origin());
    auto pane = makePane();
    EXPECT_EQ(pane->freshnessLine().text(), QStringLiteral("No rates yet."));
    EXPECT_FALSE(pane->errorLine().isVisibleTo(pane.get()));

    pane->refreshButton().click();
    ASSERT_TRUE(waitFor([&] { return model->refreshesFinished() == 1; }, 10000));
    EXPECT_TRUE(pane->errorLine().isVisibleTo(pane.get()));
    EXPECT_TRUE(pane->errorText().text().startsWith(QStringLiteral("Couldn't refresh rates: ")));
    EXPECT_EQ(pane->freshnessLine().text(), QStringLiteral("No rates yet."));

    server.route("/v1/latest?from=USD", {200, R"({"base":"USD","rates":{"EUR":0.5}})", false});
    pane->refreshButton().click();
    ASSERT_TRUE(waitFor([&] { return model->refreshesFinished() == 2; }, 10000));
    EXPECT_FALSE(pane->errorLine().isVisibleTo(pane.get()));
    EXPECT_TRUE(pane->freshnessLine().text().startsWith(QStringLiteral("As of ")));
}
