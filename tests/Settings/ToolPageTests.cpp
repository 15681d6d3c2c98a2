#include "Floating/Settings/FloatingToolSections.h"
#include "Floating/Settings/ToolPage.h"
#include "Settings/FloatingSettingsFixture.h"

#include <QCheckBox>

#include <gtest/gtest.h>

class ToolPageTest : public FloatingSettingsFixture {
protected:
    // A tool's switch as a folder hands it in, with what a page did to it.
    bool on = true;
    int turned = 0;
    std::function<void()> heard;
    ToolPage::Switch toolSwitch()
    {
        return {[this] { return on; },
                [this](bool value) {
                    on = value;
                    ++turned;
                },
                [this](const std::function<void()>& changed) { heard = changed; }};
    }
};

// A tool that hands in only its own sections still gets the page every tool has: its switch
// named after its page, and the floating section wherever the run shows one.
TEST_F(ToolPageTest, APageOfAToolsOwnSectionsGetsItsSwitchAndFloatingSection)
{
    struct Case {
        const char* name;
        QString identity;
        SettingsTab page;
        const char* enable;
        std::optional<FloatingToolID> section;
    };
    const Case cases[] = {
        {"a tool floating in every run", other, SettingsTab::desktop, "Enable Desktop",
         FloatingToolID::desktop},
        {"a tool with a menu-bar module, full run", shipping, SettingsTab::timer, "Enable Timer",
         FloatingToolID::timer},
        {"the same in a run that offers its list panel", other, SettingsTab::timer, "Enable Timer",
         std::nullopt},
        {"a tool without a panel of its own", shipping, SettingsTab::kavoList, "Enable Kavo List",
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setIdentity(c.identity);
        auto* body = new QWidget;
        ToolPage page(c.page, body, toolSwitch());
        EXPECT_EQ(page.enableSwitch().text(), QString::fromUtf8(c.enable));
        EXPECT_EQ(body->parentWidget(), &page);
        auto* section = qobject_cast<FloatingToolSettingsSection*>(page.floatingSection());
        EXPECT_EQ(section ? std::optional(section->tool()) : std::nullopt, c.section);
    }
}

// The switch writes the tool's, and follows it when it turns elsewhere without writing back.
TEST_F(ToolPageTest, TheSwitchTurnsTheToolAndFollowsIt)
{
    ToolPage page(SettingsTab::desktop, nullptr, toolSwitch());
    ASSERT_TRUE(page.enableSwitch().isChecked());
    page.enableSwitch().click();
    EXPECT_FALSE(on);
    EXPECT_EQ(turned, 1);

    on = true;
    ASSERT_TRUE(heard);
    heard();
    EXPECT_TRUE(page.enableSwitch().isChecked());
    EXPECT_EQ(turned, 1);
}
