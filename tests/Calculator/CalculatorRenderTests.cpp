// Renders both calculator skins offscreen: a picture of each, written to docs/ for the README
// when TOLVANE_RENDER_DOCS is set, otherwise to a scratch folder.

#include "Calculator/CalculatorListView.h"
#include "Calculator/CalculatorModel.h"
#include "Calculator/FloatingCalculatorView.h"
#include "Platform/Appearance.h"
#include "Support/SimPlatform.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Kind = CalculatorButton::Kind;

namespace {

class CalculatorRenderTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        // Pictures of the tools at rest, not half-way through their opening movements.
        Platform::Appearance::State still = sim.appearance->current;
        still.reduceMotion = true;
        sim.appearance->set(still);
        ASSERT_TRUE(store.isValid());
        setEnv(QStringLiteral("APP_STORE"), store.path());
        model = std::make_unique<CalculatorModel>();
        for (const CalculatorButton button :
             {CalculatorButton::digit(1), CalculatorButton::digit(2), CalculatorButton(Kind::add),
              CalculatorButton::digit(3), CalculatorButton::digit(0),
              CalculatorButton(Kind::equals), CalculatorButton(Kind::multiply),
              CalculatorButton::digit(2)})
            model->press(button);
    }
    // Draws the widget on a plain desktop-grey backdrop, so translucent surfaces read.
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
    std::unique_ptr<CalculatorModel> model;
};

} // namespace

TEST_F(CalculatorRenderTest, RendersTheFloatingCalculatorIntoTheDocs)
{
    FloatingCalculatorView view(*model, nullptr);
    save(view, QStringLiteral("floating-calculator.png"));
    EXPECT_EQ(view.sidePanel(), FloatingCalculatorView::SidePanel::tape);
}

TEST_F(CalculatorRenderTest, RendersTheListPanelIntoTheDocs)
{
    CalculatorListView view(*model, nullptr, {});
    save(view, QStringLiteral("calculator-list-panel.png"));
    EXPECT_EQ(view.size(), QSize(320, 580));
}
