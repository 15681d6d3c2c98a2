// Which programs run, in the applications backend, as the window manager's client list tells
// it: kept from that list's changes, told only when a program starts or quits.

#include "Platform/linux/xdg/XdgApplications.h"
#include "Support/WaitFor.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

#include "Support/X11Client.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

using Platform::DesktopEntry;
using Platform::linux_backend::XdgApplications;

namespace {

// No window manager runs on the test's server: the test publishes the client list itself.
class XdgApplicationsRunningTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_X11_CLIENT(client);
        list({});
    }
    void TearDown() override
    {
        if (!client.isOpen())
            return;
        list({});
        for (Window window : windows)
            XDestroyWindow(client.display(), window);
        client.sync();
    }
    // A window of another program, named by its WM_CLASS (none: it has not said yet).
    Window window(const char* wmClass = nullptr)
    {
        Display* d = client.display();
        const Window made = XCreateSimpleWindow(d, client.root(), 0, 0, 10, 10, 0, 0, 0);
        windows.push_back(made);
        if (wmClass)
            name(made, wmClass);
        return made;
    }
    void name(Window window, const char* wmClass)
    {
        XClassHint hint{const_cast<char*>("instance"), const_cast<char*>(wmClass)};
        XSetClassHint(client.display(), window, &hint);
        client.sync();
    }
    void list(const std::vector<Window>& listed)
    {
        std::vector<unsigned long> ids(listed.begin(), listed.end());
        XChangeProperty(client.display(), client.root(),
                        XInternAtom(client.display(), "_NET_CLIENT_LIST", False), XA_WINDOW, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(ids.data()),
                        int(ids.size()));
        client.sync();
    }
    static DesktopEntry program(const QString& wmClass)
    {
        DesktopEntry entry;
        entry.id = QStringLiteral("org.test.") + wmClass + QStringLiteral(".desktop");
        entry.startupWMClass = wmClass;
        return entry;
    }
    QSet<QString> running(const QList<DesktopEntry>& entries) const
    {
        return applications.running(entries);
    }

    X11Client client;
    std::vector<Window> windows;
    XdgApplications applications{[] { return Platform::DesktopEntries::Environment(); }};
};

TEST_F(XdgApplicationsRunningTest, OnlyProgramsStartingAndQuittingAreToldAndWhatRunsIsKept)
{
    const DesktopEntry pad = program(QStringLiteral("Pad"));
    const DesktopEntry viewer = program(QStringLiteral("Viewer"));
    const DesktopEntry late = program(QStringLiteral("Late"));
    int told = 0;
    QObject::connect(&applications, &Platform::Applications::runningChanged, &applications,
                     [&] { ++told; });
    applications.startWatching();
    EXPECT_TRUE(running({pad, viewer}).isEmpty());

    const Window padWindow = window("Pad");
    const Window padSecond = window("Pad");
    const Window viewerWindow = window("Viewer");
    const Window lateWindow = window();
    // Each step's list, the changes told by then, and what runs after it. A step that tells
    // nothing is followed by one that does, so its silence is seen once the next is heard.
    struct Step {
        const char* what;
        std::vector<Window> listed;
        int told;
        QSet<QString> running;
    };
    const Step steps[] = {
        {"a program starts", {padWindow}, 1, {pad.id}},
        {"another window of it", {padWindow, padSecond}, 1, {pad.id}},
        {"another program starts", {padWindow, padSecond, viewerWindow}, 2, {pad.id, viewer.id}},
        {"one of two windows goes", {padSecond, viewerWindow}, 2, {pad.id, viewer.id}},
        {"a window that has not said what it is",
         {padSecond, viewerWindow, lateWindow},
         2,
         {pad.id, viewer.id}},
        {"the last window of a program goes", {viewerWindow, lateWindow}, 3, {viewer.id}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        list(step.listed);
        ASSERT_TRUE(waitFor([&] { return told >= step.told; }, 5000)) << told;
        QCoreApplication::processEvents();
        EXPECT_EQ(told, step.told);
        EXPECT_EQ(running({pad, viewer, late}), step.running);
    }

    // It says what it is after it was listed: asked again at the list's next change.
    name(lateWindow, "Late");
    list({viewerWindow, lateWindow});
    ASSERT_TRUE(waitFor([&] { return told == 4; }, 5000)) << told;
    EXPECT_EQ(running({pad, viewer, late}), (QSet<QString>{viewer.id, late.id}));
}

TEST_F(XdgApplicationsRunningTest, ThisProcessRunsWhetherOrNotOneOfItsPanelsIsListed)
{
    QWidget panel;
    panel.winId(); // the window, with the class and process id Qt gives it
    XClassHint hint{};
    ASSERT_TRUE(XGetClassHint(client.display(), Window(panel.winId()), &hint));
    const DesktopEntry self = program(QString::fromLocal8Bit(hint.res_class));
    XFree(hint.res_name);
    XFree(hint.res_class);
    const DesktopEntry pad = program(QStringLiteral("Pad"));
    int told = 0;
    QObject::connect(&applications, &Platform::Applications::runningChanged, &applications,
                     [&] { ++told; });
    applications.startWatching();
    const Window own = Window(panel.winId());
    const Window padWindow = window("Pad");

    list({own});
    ASSERT_TRUE(waitFor([&] { return told == 1; }, 5000));
    list({});
    list({own});
    list({own, padWindow});
    ASSERT_TRUE(waitFor([&] { return told >= 2; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 2) << "the panel hiding and showing again is no change";
    list({padWindow});
    list({});
    ASSERT_TRUE(waitFor([&] { return told >= 3; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 3);
    EXPECT_EQ(running({self, pad}), QSet<QString>{self.id}) << "with none of its windows listed";
}

} // namespace
