// Non-text contrast of the controls, as the application draws them, light and dark: every
// check box's and radio button's boundary, every segment of a choice and its selected state,
// the focus ring, and every glyph that stands for a button's words stands at 3:1 or more
// against what lies next to it. The pages of the settings window are walked whole, so a
// control on any page counts; the pop-ups the pages open follow the appearance.
#include "TextContrast.h"

#include "App/SettingsPages.h"
#include "AppSupport/SettingsTab.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/ControlStyle.h"
#include "Platform/sim/SimAppearance.h"
#include "Settings/SettingsFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

constexpr double visible = 3.0;

// The most any pixel of `area` differs from `ground`: how well a boundary drawn there shows.
double standsOut(const QImage& picture, const QRect& area, QRgb ground)
{
    double best = 1;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            best = std::max(best, TextContrast::ratio(picture.pixel(x, y), ground));
    return best;
}

// The most a pixel changes between two pictures of the same control: how well a state shows.
double changes(const QImage& a, const QImage& b)
{
    double best = 1;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            best = std::max(best, TextContrast::ratio(a.pixel(x, y), b.pixel(x, y)));
    return best;
}

// The most common colour along the edge of a picture: what the control stands on.
QRgb groundOf(const QImage& picture)
{
    QHash<QRgb, int> counts;
    for (int x = 0; x < picture.width(); ++x) {
        ++counts[picture.pixel(x, 0)];
        ++counts[picture.pixel(x, picture.height() - 1)];
    }
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    return ground;
}

QImage pictureOf(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QString nameOf(const QAbstractButton* button)
{
    const QString words = button->text().isEmpty() ? button->toolTip() : button->text();
    return words.isEmpty() ? button->objectName() : words;
}

class ControlContrastTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        setIdentity(shipping);
        FloatingStyle::installControlStyle();
    }
    void TearDown() override
    {
        sim.appearance->setDark(false);
        SettingsFixture::TearDown();
    }
    static void settle() { TextContrast::settle(); }

    // One control's readings, as "what (figure:1)" lines for each one under 3:1.
    QStringList faultsOf(QAbstractButton* button)
    {
        QStringList faults;
        const auto fault = [&](const char* what, double figure) {
            if (figure < visible)
                faults << QStringLiteral("%1 %2 (%3:1)")
                              .arg(nameOf(button).left(40), QLatin1String(what))
                              .arg(figure, 0, 'f', 2);
        };
        const QImage now = pictureOf(button);
        const QRgb ground = groundOf(now);
        const auto* box = qobject_cast<QCheckBox*>(button);
        const auto* radio = qobject_cast<QRadioButton*>(button);
        if (box || radio) {
            QStyleOptionButton option;
            option.initFrom(button);
            const QRect indicator = button->style()->subElementRect(
                box ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option,
                button);
            // Its boundary in each state, and the state itself.
            const QSignalBlocker quiet(button);
            const bool was = button->isChecked();
            button->setChecked(false);
            const QImage off = pictureOf(button);
            button->setChecked(true);
            const QImage on = pictureOf(button);
            button->setChecked(was);
            fault("unticked boundary", standsOut(off, indicator, ground));
            fault("ticked boundary", standsOut(on, indicator, ground));
            fault("ticked state", changes(off.copy(indicator), on.copy(indicator)));
        } else if (qobject_cast<QPushButton*>(button) && button->isCheckable()) {
            // A segment of a choice: its edge, and its selected state against the unselected.
            // The choice's group would keep its one segment chosen, so it lets go meanwhile.
            const QSignalBlocker quiet(button);
            QButtonGroup* group = button->group();
            const bool exclusive = group && group->exclusive();
            if (group)
                group->setExclusive(false);
            const bool was = button->isChecked();
            button->setChecked(false);
            const QImage off = pictureOf(button);
            button->setChecked(true);
            const QImage on = pictureOf(button);
            button->setChecked(was);
            if (group)
                group->setExclusive(exclusive);
            fault("segment boundary", standsOut(off, off.rect(), groundOf(off)));
            fault("selected state", changes(off, on));
        } else if (button->isCheckable()) {
            // A swatch or a tab that draws itself: its edge shows on the page.
            fault("boundary", standsOut(now, now.rect(), ground));
        } else if (button->text().trimmed().isEmpty() && !button->icon().isNull()) {
            // A glyph in place of words.
            fault("glyph", TextContrast::inkContrast(now, now.rect().adjusted(2, 2, -2, -2)));
        }
        return faults;
    }
};

TEST_F(ControlContrastTest, EveryControlOnEverySettingsPageShowsItsBoundaryAndState)
{
    AppModel& model = configuredModel();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        sim.appearance->setDark(dark);
        SettingsBridge::open();
        SettingsWindow* window = SettingsBridge::window();
        ASSERT_NE(window, nullptr);
        window->resize(SettingsWindow::initialWidth, SettingsWindow::initialHeight);
        QList<SettingsTab> tabs{SettingsTab::general};
        tabs += SettingsPages::tiles();
        for (const SettingsTab tab : tabs) {
            SCOPED_TRACE(SettingsTabs::title(tab).toStdString());
            model.setSettingsTab(tab);
            settle();
            QStringList faults;
            int measured = 0;
            for (auto* button : window->findChildren<QAbstractButton*>()) {
                if (!button->isVisibleTo(window) || !button->isEnabled() || button->width() < 4 ||
                    button->height() < 4)
                    continue;
                ++measured;
                faults << faultsOf(button);
            }
            // A text field's frame against the page around it.
            for (auto* field : window->findChildren<QLineEdit*>()) {
                if (!field->isVisibleTo(window) || !field->hasFrame() || field->width() < 8 ||
                    field->height() < 8)
                    continue;
                QWidget* around = field->parentWidget();
                const QImage page = pictureOf(around);
                const QRect box(field->mapTo(around, QPoint(0, 0)), field->size());
                // The page right outside the field, and its frame's ring.
                const QRgb ground = page.pixel(std::max(0, box.left() - 2), box.center().y());
                const QRect top(box.left() + 4, box.top(), box.width() - 8, 2);
                const double figure = standsOut(page, top, ground);
                if (figure < visible)
                    faults << QStringLiteral("%1 field boundary (%2:1)")
                                  .arg(field->placeholderText().isEmpty()
                                           ? field->objectName()
                                           : field->placeholderText())
                                  .arg(figure, 0, 'f', 2);
            }
            EXPECT_GT(measured, 0);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("; ")).toStdString();
        }
    }
}

TEST_F(ControlContrastTest, FocusRingsAndStatesStandOutInEveryTheme)
{
    // Drawn straight with the style, on each appearance's page, for every highlight colour:
    // a theme's own colour may be faint against a page (yellow on white).
    struct Control {
        const char* what;
        QStyle::ControlElement element;
    };
    const Control controls[] = {{"check box", QStyle::CE_CheckBox},
                                {"radio button", QStyle::CE_RadioButton},
                                {"push button", QStyle::CE_PushButton}};
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        sim.appearance->setDark(dark);
        settle();
        for (const Theme& theme : Theme::all()) {
            SCOPED_TRACE(theme.id.toStdString());
            QPalette palette = QApplication::palette();
            if (const auto tint = theme.tint())
                for (auto group : {QPalette::Active, QPalette::Inactive})
                    palette.setColor(group, QPalette::Highlight, *tint);
            const QColor page = palette.color(QPalette::Window);
            for (const auto& control : controls) {
                SCOPED_TRACE(control.what);
                const auto draw = [&](QStyle::State state) {
                    QImage picture(120, 32, QImage::Format_RGB32);
                    picture.fill(page);
                    QPainter painter(&picture);
                    QStyleOptionButton option;
                    option.rect = picture.rect();
                    option.palette = palette;
                    option.state = QStyle::State_Enabled | state;
                    option.text = QStringLiteral("Choice");
                    QApplication::style()->drawControl(control.element, &option, &painter);
                    painter.end();
                    return picture;
                };
                const QImage off = draw(QStyle::State_Off);
                const QImage on = draw(QStyle::State_On);
                const QImage focused = draw(QStyle::State_Off | QStyle::State_HasFocus |
                                            QStyle::State_KeyboardFocusChange);
                EXPECT_GE(standsOut(off, off.rect(), page.rgb()), visible) << "boundary";
                EXPECT_GE(changes(off, on), visible) << "chosen state";
                EXPECT_GE(changes(off, focused), visible) << "focus ring";
            }
        }
    }
}

TEST_F(ControlContrastTest, PopUpsTheSettingsPagesOpenFollowTheAppearance)
{
    // A combo box's list is a window of its own: it takes the application's palette, not
    // the one of the window it opens from.
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        sim.appearance->setDark(dark);
        settle();
        QComboBox combo;
        combo.addItems({QStringLiteral("Off"), QStringLiteral("Tolvane Only")});
        combo.show();
        combo.showPopup();
        settle();
        QWidget* list = combo.view()->window();
        ASSERT_NE(list, nullptr);
        const double base = TextContrast::luminance(list->palette().color(QPalette::Base).rgb());
        if (dark)
            EXPECT_LT(base, 0.1);
        else
            EXPECT_GT(base, 0.6);
        combo.hidePopup();
    }
}

} // namespace
