// Renders the floating converter and the currency list panel offscreen: a picture of each,
// written to docs/ for the README when TOLVANE_RENDER_DOCS is set, otherwise to a scratch
// folder.

#include "Currency/CurrencyListView.h"
#include "Currency/CurrencyModel.h"
#include "Currency/FloatingCurrencyState.h"
#include "Currency/FloatingCurrencyView.h"
#include "Support/SimPlatform.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace CurrencyKit;

namespace {

class CurrencyRenderTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        ASSERT_TRUE(store.isValid());
        setEnv(QStringLiteral("APP_STORE"), store.path());
        FloatingCurrencyState::shared().resetForTesting();
        model = std::make_unique<CurrencyModel>();
        model->setWatchlist({"USD", "EUR", "GBP", "JPY", "CHF"});
        RateTable table;
        table.base = QStringLiteral("USD");
        table.rates = {{"EUR", 0.92}, {"GBP", 0.79}, {"JPY", 151.2}, {"CHF", 0.88}};
        table.fetchedAt = sim.clock->nowValue.addSecs(-1800);
        model->setTable(table);
    }
    void TearDown() override
    {
        FloatingCurrencyState::shared().resetForTesting();
        SimPlatformTest::TearDown();
    }
    void save(QWidget& widget, const QString& name)
    {
        widget.resize(widget.sizeHint().expandedTo(widget.size()));
        widget.show();
        QApplication::processEvents();
        const QString folder = qEnvironmentVariableIsSet("TOLVANE_RENDER_DOCS")
                                   ? QStringLiteral(TOLVANE_DOCS_DIR)
                                   : scratch.path();
        ASSERT_TRUE(QDir().mkpath(folder));
        const QPixmap content = widget.grab();
        ASSERT_FALSE(content.isNull());
        QPixmap picture(content.size() + QSize(48, 48));
        picture.fill(QColor(0x6b, 0x7a, 0x8f));
        QPainter(&picture).drawPixmap(24, 24, content);
        ASSERT_TRUE(picture.save(QDir(folder).filePath(name)));
    }

    QTemporaryDir store;
    QTemporaryDir scratch;
    std::unique_ptr<CurrencyModel> model;
};

} // namespace

TEST_F(CurrencyRenderTest, RendersTheFloatingConverterIntoTheDocs)
{
    FloatingCurrencyView view(*model, FloatingCurrencyState::shared());
    FloatingCurrencyState::shared().setActiveAmount(QStringLiteral("250"));
    save(view, QStringLiteral("floating-currency.png"));
    EXPECT_EQ(view.amountText(QStringLiteral("EUR")), QStringLiteral("230.00"));
}

TEST_F(CurrencyRenderTest, RendersTheListPanelIntoTheDocs)
{
    CurrencyListView view(*model, {});
    view.setActiveAmount(QStringLiteral("250"));
    save(view, QStringLiteral("currency-list-panel.png"));
    EXPECT_EQ(view.row(QStringLiteral("JPY"))->amountText(), QStringLiteral("37800.00"));
}
