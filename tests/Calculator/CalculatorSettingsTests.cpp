// The Calculator settings pane offscreen: what a new installation shows, the sections each
// kind of run gets, and what each control stores and applies at once.

#include "Calculator/CalculatorModel.h"
#include "Calculator/CalculatorSettings.h"
#include "Support/SimPlatform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using AngleUnit = CalculatorEngine::AngleUnit;

namespace {

class CalculatorSettingsTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        setEnv(QStringLiteral("APP_STORE"), dir.path());
        model = std::make_unique<CalculatorModel>();
    }
    // `floating`: a run with the floating calculator, which hands in its tool section.
    std::unique_ptr<CalculatorSettings> makePane(bool floating)
    {
        CalculatorSettings::Hooks hooks;
        hooks.applyVisibility = [this] { ++visibilityApplied; };
        if (floating)
            hooks.floatingSection = [] { return new QGroupBox(QStringLiteral("Floating Tool")); };
        return std::make_unique<CalculatorSettings>(*model, hooks);
    }
    static void choose(QComboBox& picker, const QString& text)
    {
        const int index = picker.findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        picker.setCurrentIndex(index);
        emit picker.activated(index);
    }

    QTemporaryDir dir;
    std::unique_ptr<CalculatorModel> model;
    int visibilityApplied = 0;
};

} // namespace

TEST_F(CalculatorSettingsTest, ANewInstallationAndTheSectionsOfEachRun)
{
    struct Case {
        bool floating;
        QStringList sections;
    };
    const Case cases[] = {
        {false, {"Module", "Display", "Scientific"}},
        {true, {"Module", "Display", "Number Format", "Floating Tool", "Scientific"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floating);
        auto pane = makePane(c.floating);
        EXPECT_EQ(pane->sectionTitles(), c.sections);
        EXPECT_TRUE(pane->enableSwitch().isChecked());
        EXPECT_EQ(pane->placesPicker().currentText(), QStringLiteral("Automatic"));
        EXPECT_EQ(pane->placesPicker().count(), 10);
        EXPECT_EQ(pane->anglePicker().currentText(), QStringLiteral("Degrees"));
        EXPECT_EQ(pane->separatorPicker() != nullptr, c.floating);
        if (pane->separatorPicker()) {
            EXPECT_EQ(pane->separatorPicker()->currentText(), QStringLiteral("Period (.)"));
        }
    }
    EXPECT_EQ(visibilityApplied, 0) << "showing the pane re-applies no icons";
}

TEST_F(CalculatorSettingsTest, ControlsStoreAtOnceAndTheRunningCalculatorFollows)
{
    auto pane = makePane(true);
    choose(pane->anglePicker(), QStringLiteral("Radians"));
    EXPECT_EQ(model->engine().angleUnit(), AngleUnit::radians);
    EXPECT_EQ(CalculatorModel().angleUnit(), AngleUnit::radians);

    choose(pane->placesPicker(), QStringLiteral("2"));
    EXPECT_EQ(model->decimalPlaces(), 2);
    EXPECT_EQ(CalculatorModel().decimalPlaces(), 2);
    choose(pane->placesPicker(), QStringLiteral("Automatic"));
    EXPECT_EQ(model->decimalPlaces(), std::nullopt);
    EXPECT_EQ(CalculatorModel().decimalPlaces(), std::nullopt);

    choose(*pane->separatorPicker(), QStringLiteral("Comma (,)"));
    EXPECT_EQ(model->decimalSeparator(), DecimalSeparator::comma);
    EXPECT_EQ(pane->separatorPicker()->toolTip(), CalculatorSettings::separatorHelp);

    pane->enableSwitch().setChecked(false);
    EXPECT_FALSE(model->isEnabled());
    EXPECT_EQ(visibilityApplied, 1);
    pane->enableSwitch().setChecked(true);
    EXPECT_EQ(visibilityApplied, 2);

    // A change made elsewhere shows here without touching the icons.
    model->setEnabled(false);
    model->setDecimalPlaces(5);
    EXPECT_FALSE(pane->enableSwitch().isChecked());
    EXPECT_EQ(pane->placesPicker().currentText(), QStringLiteral("5"));
    EXPECT_EQ(visibilityApplied, 2);
}
