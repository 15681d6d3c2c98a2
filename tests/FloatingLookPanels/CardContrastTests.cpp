// The cards of a lived-in app in the dark appearance, and the hints and tool tips, light and
// dark: every card's words, its secondary line (an age, a size, a place, a time) included,
// read at 4.5:1 against the real surface under them. An empty tool shows no card, so the
// tools are filled first: copies, snippets, events, presets, files and dock items.
#include "TextContrast.h"

#include "App/FloatingToolsSetup.h"
#include "App/SettingsPages.h"
#include "Calendar/CalendarModel.h"
#include "Clipboard/ClipItem.h"
#include "Clipboard/ClipboardModel.h"
#include "Clipboard/ClipboardStore.h"
#include "Files/FloatingDesktopState.h"
#include "Floating/Panels/ControlStyle.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolID.h"
#include "Floating/Pieces/HintCapsule.h"
#include "KavoDock/FloatingDockRoot.h"
#include "KavoDock/FloatingKavoDock.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoLaunch/FloatingLaunchState.h"
#include "KavoList/KavoListModel.h"
#include "KavoList/KavoListStore.h"
#include "Platform/sim/SimAppearance.h"
#include "Platform/sim/SimEventStore.h"
#include "Platform/sim/SimWindowing.h"
#include "Settings/SettingsFixture.h"
#include "Timer/FloatingTimerState.h"
#include "Timer/TimerCapsuleMenu.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolTip>

#include <cmath>

#include <gtest/gtest.h>

namespace {

constexpr double cardReadable = 4.5;

class CardContrastTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        setIdentity(shipping);
        FloatingStyle::installControlStyle();
        desktop = scratch.filePath(QStringLiteral("Desktop"));
        QDir().mkpath(desktop);
    }
    void TearDown() override
    {
        QToolTip::hideText();
        sim.appearance->setDark(false);
        SettingsFixture::TearDown();
    }
    static void settle() { TextContrast::settle(); }
    static void keep(const QImage& picture, const QString& name)
    {
        const QByteArray folder = qgetenv("FLOATING_CONTRAST_PICTURES");
        if (!folder.isEmpty())
            picture.save(QString::fromLocal8Bit(folder) + u'/' + name + QStringLiteral(".png"));
    }

    void fill(AppModel& model)
    {
        const QDateTime now = QDateTime::currentDateTime();
        QList<ClipItemPtr> clips{ClipItem::makeText(QStringLiteral("sam@example.com")),
                                 ClipItem::makeText(QStringLiteral("Please find the report."))};
        clips[0]->setCreatedAt(now.addSecs(-3600));
        clips[1]->setStarred(true);
        model.clipboard().container().insert(clips);
        QList<TextReplacement> snippets{
            TextReplacement::text(QStringLiteral("omw"), QStringLiteral("On my way!"), now),
            TextReplacement::text(QStringLiteral("brb"), QStringLiteral("Be right back."), now)};
        model.kavoList().container().insert(snippets);
        const auto event = [&now](const char* id, const char* title, int fromMinutes) {
            CalendarKit::CalendarEvent e;
            e.id = QString::fromUtf8(id);
            e.title = QString::fromUtf8(title);
            e.start = now.addSecs(60 * fromMinutes);
            e.end = now.addSecs(60 * (fromMinutes + 30));
            e.calendarID = QStringLiteral("work");
            e.calendarColorHex = QStringLiteral("#0A84FF");
            return e;
        };
        model.calendar().setEventsForTesting(
            {event("standup", "Standup", 30), event("review", "Design Review", 240)},
            {{QStringLiteral("work"), QStringLiteral("Work"), QStringLiteral("#0A84FF"), true}},
            {});
        FloatingTimerState::shared().setUserPresets(
            {{QUuid::createUuid(), QStringLiteral("Tea"), 300, std::nullopt}});
        for (const char* name : {"Quarterly Report.pdf", "Notes.txt", "Budget.csv"}) {
            QFile file(desktop + u'/' + QString::fromUtf8(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("Some words for a card to show.\n");
        }
    }

    QString desktop;
};

QStringList faultsIn(QWidget* window, const QList<QImage>& backdrops)
{
    return TextContrast::below(TextContrast::lowestReadings(window, backdrops), cardReadable);
}

// A glyph that goes with a card's words (a clip's kind, a file's type) in a label of its own:
// it stands at 3:1 from the surface under it, as a control's glyph does.
QStringList glyphFaults(QWidget* window, const QList<QImage>& backdrops)
{
    QStringList faults;
    for (const QImage& backdrop : backdrops) {
        const QImage picture = TextContrast::over(window->grab().toImage(), backdrop);
        for (auto* label : window->findChildren<QLabel*>()) {
            if (!label->isVisibleTo(window) || label->pixmap().isNull() || label->width() < 6 ||
                label->height() < 6 || label->width() > 40 || label->height() > 40)
                continue;
            const QRect area(label->mapTo(window, QPoint(0, 0)), label->size());
            const double figure = TextContrast::inkContrast(picture, area);
            if (figure < 3)
                faults << QStringLiteral("%1 glyph (%2:1)")
                              .arg(label->parentWidget()
                                       ? QString::fromLatin1(
                                             label->parentWidget()->metaObject()->className())
                                       : QString())
                              .arg(figure, 0, 'f', 2);
        }
    }
    faults.removeDuplicates();
    return faults;
}

// An empty field's prompt (the search fields' "Search clipboard history") against the field.
QStringList promptFaults(QWidget* window, const QList<QImage>& backdrops)
{
    QStringList faults;
    for (const QImage& backdrop : backdrops) {
        const QImage picture = TextContrast::over(window->grab().toImage(), backdrop);
        for (auto* field : window->findChildren<QLineEdit*>()) {
            if (!field->isVisibleTo(window) || !field->text().isEmpty() ||
                field->placeholderText().isEmpty())
                continue;
            // Over the prompt's words only, clear of the field's ends.
            const int wide =
                std::min(field->width() - 8,
                         field->fontMetrics().horizontalAdvance(field->placeholderText()));
            const QRect area(field->mapTo(window, QPoint(4, 2)), QSize(wide, field->height() - 4));
            const double figure = TextContrast::inkContrast(picture, area);
            if (figure < cardReadable)
                faults << QStringLiteral("%1 (%2:1)")
                              .arg(field->placeholderText())
                              .arg(figure, 0, 'f', 2);
        }
    }
    faults.removeDuplicates();
    return faults;
}

TEST_F(CardContrastTest, EveryCardsLinesReadOnTheDarkSurface)
{
    sim.panelWindows->setBlurs(false);
    AppModel& model = configuredModel();
    FloatingToolsSetup::configure(model);
    FloatingDesktopState::shared().useFolderForTesting(desktop);
    fill(model);
    sim.appearance->setDark(true);
    const QSize size(1600, 1000);
    const QList<QImage> backdrops{TextContrast::busyBackdrop(size),
                                  TextContrast::plainBackdrop(size, Qt::white)};
    model.calendar().setAccessForTesting(true);
    // Each tool with its cards out: the Desktop's documents, Kavo Launch's files, and the
    // clipboard's Kavo List tab beside its own.
    FloatingDesktopState::shared().select(FileCategory::documents);
    FloatingLaunchState::shared().select(LaunchSection::files);
    QList<FloatingToolID> tools = FloatingToolIDs::hostedCases();
    tools << FloatingToolID::kavoList;
    for (const FloatingToolID tool : tools) {
        const QString name = FloatingToolIDs::rawValue(tool);
        SCOPED_TRACE(name.toStdString());
        // Shown in the light appearance first, then the desktop turns dark under the open
        // panel: what a card drew once in the light colours must not stay.
        sim.appearance->setDark(false);
        auto& host = FloatingTools::host(tool);
        host.show();
        settle();
        sim.appearance->setDark(true);
        settle();
        QWidget* panel = host.panel();
        ASSERT_NE(panel, nullptr);
        keep(TextContrast::over(panel->grab().toImage(), backdrops[0]),
             QStringLiteral("cards-") + name);
        EXPECT_EQ(faultsIn(panel, backdrops), QStringList());
        EXPECT_EQ(glyphFaults(panel, backdrops), QStringList());
        EXPECT_EQ(promptFaults(panel, backdrops), QStringList());
        host.close();
        settle();
    }
    // The dock's cards.
    if (KavoDockModel* dock = model.kavoDock()) {
        dock->add(KavoDockItem::fromText(QStringLiteral("1234 Market Street"),
                                         QDateTime::currentDateTime()));
        if (!FloatingKavoDock::shared().isStarted())
            FloatingKavoDock::shared().start(dock, model.kavoShare());
        FloatingKavoDock::shared().show();
        settle();
        if (FloatingPanel* panel = FloatingKavoDock::shared().panel()) {
            keep(TextContrast::over(panel->grab().toImage(), backdrops[0]),
                 QStringLiteral("cards-dock"));
            EXPECT_EQ(faultsIn(panel, backdrops), QStringList()) << "dock";
        }
        FloatingKavoDock::shared().resetForTesting();
    }
    // The settings home's cards.
    SettingsBridge::open();
    SettingsWindow* window = SettingsBridge::window();
    ASSERT_NE(window, nullptr);
    window->resize(SettingsWindow::initialWidth, SettingsWindow::initialHeight);
    model.setSettingsTab(SettingsTab::general);
    settle();
    keep(window->grab().toImage(), QStringLiteral("cards-settings-home"));
    EXPECT_EQ(faultsIn(window, {backdrops[0]}), QStringList()) << "settings home";
}

} // namespace

namespace {

TEST_F(CardContrastTest, HintsAndToolTipsReadInBothAppearances)
{
    // The usage hint (a bar item's, a control's) and the toolkit's tool tips (a header
    // button's help, the bar's tips) are windows of their own: they follow the appearance
    // through the application palette, and their words read over whatever lies behind.
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        sim.appearance->setDark(dark);
        settle();
        HintCapsule capsule(QStringLiteral("Open the clipboard history"),
                            QStringLiteral("Ctrl+Shift+V"));
        capsule.resize(capsule.sizeHint());
        const QImage shot = capsule.grab().toImage();
        const int inset = int(HintCapsule::outerMargin + HintCapsule::verticalPadding);
        const int side = int(HintCapsule::outerMargin + HintCapsule::horizontalPadding);
        const QRect lines(
            side, inset,
            int(std::ceil(
                QFontMetricsF(HintCapsule::textFont()).horizontalAdvance(capsule.text()))),
            shot.height() - 2 * inset);
        const int pillWidth = int(std::ceil(QFontMetricsF(HintCapsule::shortcutFont())
                                                .horizontalAdvance(*capsule.shortcut()))) +
                              2 * int(HintCapsule::pillHorizontalPadding);
        const QRect pill(shot.width() - side - pillWidth, inset, pillWidth,
                         shot.height() - 2 * inset);
        for (const QColor behind : {QColor(Qt::white), QColor(Qt::black)}) {
            SCOPED_TRACE(behind.name().toStdString());
            const QImage picture =
                TextContrast::over(shot, TextContrast::plainBackdrop(shot.size(), behind));
            keep(picture, QStringLiteral("hint-%1-%2")
                              .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"),
                                   behind.name().mid(1)));
            EXPECT_GE(TextContrast::inkContrast(picture, lines), cardReadable) << "hint text";
            EXPECT_GE(TextContrast::inkContrast(picture, pill), cardReadable) << "its shortcut";
        }

        QWidget owner;
        owner.resize(200, 100);
        owner.show();
        settle();
        QToolTip::showText(owner.mapToGlobal(QPoint(20, 20)), QStringLiteral("Clipboard Settings"),
                           &owner);
        settle();
        QWidget* tip = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible())
                tip = w;
        ASSERT_NE(tip, nullptr);
        const QImage tipShot = tip->grab().toImage().convertToFormat(QImage::Format_RGB32);
        keep(tipShot, QStringLiteral("tooltip-") +
                          (dark ? QStringLiteral("dark") : QStringLiteral("light")));
        EXPECT_GE(TextContrast::inkContrast(tipShot, tipShot.rect().adjusted(2, 2, -2, -2)),
                  cardReadable)
            << "tool tip";
        QToolTip::hideText();
        settle();
    }
}

} // namespace

namespace {

// The agenda's cards: the views named "wc.list." and an event's identifier.
QList<QWidget*> agendaCards(QWidget* panel)
{
    QList<QWidget*> cards;
    for (auto* w : panel->findChildren<QWidget*>()) {
        const auto* frame = w->findChild<FloatingTestFrame*>(QString(), Qt::FindDirectChildrenOnly);
        if (frame && frame->name().startsWith(QStringLiteral("wc.list.")) && w->isVisibleTo(panel))
            cards << w;
    }
    return cards;
}

// The words of a painted agenda card: the time on its first line, the title under it, right
// of the calendar's colour bar. Each line reads at 4.5:1 against the card under it.
QStringList agendaCardFaults(QWidget* panel, const QList<QImage>& backdrops)
{
    QStringList faults;
    for (const QImage& backdrop : backdrops) {
        const QImage picture = TextContrast::over(panel->grab().toImage(), backdrop);
        for (QWidget* card : agendaCards(panel)) {
            const QString name = card->findChild<FloatingTestFrame*>()->name();
            const QRect box(card->mapTo(panel, QPoint(15, 6)),
                            QSize(card->width() - 21, card->height() - 12));
            const QRect lines[] = {box.adjusted(0, 0, 0, 12 - box.height()),
                                   box.adjusted(0, 13, 0, 0)};
            for (const QRect& line : lines) {
                const double figure = TextContrast::inkContrast(picture, line);
                if (figure < cardReadable)
                    faults << QStringLiteral("%1 line at %2 (%3:1)")
                                  .arg(name)
                                  .arg(line.top() - box.top())
                                  .arg(figure, 0, 'f', 2);
            }
        }
    }
    faults.removeDuplicates();
    return faults;
}

// Every entry of an open menu, headings included: its words against the menu, 4.5:1.
QStringList menuFaults(QMenu* menu)
{
    const QImage picture = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QStringList faults;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || action->text().isEmpty())
            continue;
        const double figure = TextContrast::inkContrast(picture, menu->actionGeometry(action));
        if (figure < cardReadable)
            faults << QStringLiteral("%1 (%2:1)").arg(action->text()).arg(figure, 0, 'f', 2);
    }
    return faults;
}

TEST_F(CardContrastTest, TheAgendaCardsAndTheTimersPresetMenuReadInEveryAppearance)
{
    sim.panelWindows->setBlurs(false);
    AppModel& model = configuredModel();
    FloatingToolsSetup::configure(model);
    // The day's events come from the calendar store, as the user's own do.
    const QDateTime now = QDateTime::currentDateTime();
    sim.eventStore->access = Platform::EventStoreAccess::fullAccess;
    sim.eventStore->calendarList = {
        {QStringLiteral("work"), QStringLiteral("Work"), QStringLiteral("#0A84FF"), true}};
    const auto event = [&now](const char* id, const char* title, int hour) {
        Platform::EventStoreEvent e;
        e.identifier = QString::fromUtf8(id);
        e.title = QString::fromUtf8(title);
        e.start = QDateTime(now.date(), QTime(hour, 0));
        e.end = e.start.addSecs(45 * 60);
        e.calendarIdentifier = QStringLiteral("work");
        return e;
    };
    sim.eventStore->eventList = {event("standup", "Standup", 9),
                                 event("review", "Design Review", 14)};
    FloatingTimerState::shared().setUserPresets(
        {{QUuid::createUuid(), QStringLiteral("Tea"), 300, std::nullopt}});
    const QSize size(1600, 1000);
    const QList<QImage> backdrops{TextContrast::busyBackdrop(size),
                                  TextContrast::plainBackdrop(size, Qt::white),
                                  TextContrast::plainBackdrop(size, Qt::black)};
    struct Pass {
        const char* label;
        bool shownDark, measuredDark;
    };
    for (const Pass& pass : {Pass{"light", false, false}, Pass{"dark", true, true},
                             Pass{"light, then the desktop turns dark", false, true}}) {
        SCOPED_TRACE(pass.label);
        const QString look = pass.measuredDark ? QStringLiteral("dark") : QStringLiteral("light");
        sim.appearance->setDark(pass.shownDark);
        settle();

        auto& calendar = FloatingTools::host(FloatingToolID::weatherCalendar);
        calendar.show();
        model.calendar().refresh();
        auto& state = WeatherCalendarState::shared();
        // The month view with the day's agenda under it (the view outlives the panel; asked
        // for again, it would go back to the day).
        if (state.view() != WeatherCalendarState::View::month)
            state.show(WeatherCalendarState::View::month);
        state.pickDate(PanelCalendar::dayStart(now.date(), state.zone()));
        QWidget* panel = calendar.panel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return agendaCards(panel).size() == 2; }, 5000))
            << "the agenda shows the day's two events, not " << agendaCards(panel).size();
        // The day view fades out over the month: measured once it has gone.
        QTest::qWait(800);
        sim.appearance->setDark(pass.measuredDark);
        settle();
        keep(TextContrast::over(panel->grab().toImage(), backdrops[0]),
             QStringLiteral("agenda-") + look +
                 (pass.shownDark == pass.measuredDark ? QString() : QStringLiteral("-switched")));
        EXPECT_EQ(agendaCardFaults(panel, backdrops), QStringList());
        EXPECT_EQ(faultsIn(panel, backdrops), QStringList());
        EXPECT_EQ(glyphFaults(panel, backdrops), QStringList());
        calendar.close();
        settle();

        sim.appearance->setDark(pass.shownDark);
        settle();
        auto& timer = FloatingTools::host(FloatingToolID::timer);
        timer.show();
        settle();
        ASSERT_NE(timer.panel(), nullptr);
        TimerCapsuleMenu* presets = nullptr;
        for (auto* capsule : timer.panel()->findChildren<TimerCapsuleMenu*>())
            if (capsule->text() == QStringLiteral("Presets"))
                presets = capsule;
        ASSERT_NE(presets, nullptr);
        presets->click();
        settle();
        QMenu* menu = presets->findChild<QMenu*>();
        ASSERT_TRUE(menu && menu->isVisible());
        sim.appearance->setDark(pass.measuredDark);
        settle();
        keep(menu->grab().toImage(),
             QStringLiteral("presets-") + look +
                 (pass.shownDark == pass.measuredDark ? QString() : QStringLiteral("-switched")));
        EXPECT_GE(menu->actions().size(), 4) << "the built-in presets, Tea and Save";
        EXPECT_EQ(menuFaults(menu), QStringList());
        menu->close();
        timer.close();
        settle();
    }
}

} // namespace
