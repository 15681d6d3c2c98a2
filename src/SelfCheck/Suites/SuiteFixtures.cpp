#include "SelfCheck/Suites/SuiteFixtures.h"

#include "Floating/Panels/FloatingTools.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace SuiteFixtures {

namespace {

struct Loaded {
    bool done = false;
    Parsed parsed;
};

Loaded& loaded()
{
    static Loaded state;
    return state;
}

} // namespace

const QList<Name>& known()
{
    static const QList<Name> names{
        // The full run's calculator block: the calculator's own opening position.
        {QStringLiteral("calculatorBlock"), QStringLiteral("own position")},
        // Clipboard, paste, input sounds and My Files suites.
        {QStringLiteral("calculatorPasteChecks"), QStringLiteral("a large value")},
        {QStringLiteral("clipboardAndKavoListChecks"), QStringLiteral("history kinds")},
        {QStringLiteral("quickPasteChecks"), QStringLiteral("history kinds")},
        {QStringLiteral("myFilesSyncChecks"), QStringLiteral("published folder")},
        // Input sound suite: the recorded keyboard styles it expects.
        {QStringLiteral("inputSoundChecks"), QStringLiteral("recorded keyboard styles")},
        // Shelf, stacking and panel rule suites.
        {QStringLiteral("panelRuleChecks"), QStringLiteral("first-click tools")},
        {QStringLiteral("shelfScanDiagnosis"), QStringLiteral("screen width")},
        // Placement, World Clock and Timer suites.
        {QStringLiteral("placementRuleChecks"), QStringLiteral("screens")},
        {QStringLiteral("lastPositionChecks"), QStringLiteral("drag target")},
        {QStringLiteral("currencyChecks"), QStringLiteral("chosen position")},
        {QStringLiteral("worldClockChecks"), QStringLiteral("inset")},
        {QStringLiteral("collisionChecks"), QStringLiteral("currency choice")},
        {QStringLiteral("tapePositionChecks"), QStringLiteral("inset")},
        {QStringLiteral("worldClockFitChecks"), QStringLiteral("shapes per clock")},
        {QStringLiteral("timerChecks"), QStringLiteral("setup seconds")},
        {QStringLiteral("timerRedesignChecks"), QStringLiteral("legacy sessions")},
        {QStringLiteral("shortcutChecks"), QStringLiteral("held key code")},
        {QStringLiteral("turnedOffToolShortcutChecks"), QStringLiteral("timer off message")},
        {QStringLiteral("turnedOffToolsChecks"), QStringLiteral("inverted row")},
        {QStringLiteral("keyboardAndDefaultPositionChecks"),
         QStringLiteral("chosen keyboard mode")},
        {QStringLiteral("appMenuChecks"), QStringLiteral("shelf menu page")},
        {QStringLiteral("navigationChecks"), QStringLiteral("row order")},
        {QStringLiteral("verticalNavigationChecks"), QStringLiteral("icon share")},
        // Colour suites.
        {QStringLiteral("backgroundColorChecks"), QStringLiteral("global custom colour")},
        {QStringLiteral("accentTreatmentChecks"), QStringLiteral("slider value")},
        // KavoLaunch suite: the path it adds as the one that is no app.
        {QStringLiteral("kavoLaunchChecks"), QStringLiteral("not an app")},
        // Desktop suite and strip paging suite.
        {QStringLiteral("desktopChecks"), QStringLiteral("pdf order")},
        {QStringLiteral("desktopChevronChecks"), QStringLiteral("pictures written")},
        // Kavo Dock suite: where its drags start, as a screen point.
        {QStringLiteral("kavoDockChecks"), QStringLiteral("far point")},
        // Kavo Share suite: the text it shares beside the file.
        {QStringLiteral("kavoShareChecks"), QStringLiteral("shared text")},
        // Onboarding suite: the scene titles the script must have.
        {QStringLiteral("onboardingChecks"), QStringLiteral("scene titles")},
        // Weather-and-calendar suite: the hour the design review starts tomorrow.
        {QStringLiteral("weatherCalendarChecks"), QStringLiteral("span start hour")},
        // Surface contrast captures: the tools they open.
        {QStringLiteral("contrastChecks"), QStringLiteral("tools shown")},
        // Stacking suite: where the Clipboard is asked to open over World Clock.
        {QStringLiteral("stackingChecks"), QStringLiteral("clipboard position")},
        // Shelf suite: the height every icon tile is expected to have.
        {QStringLiteral("shelfChecks"), QStringLiteral("full icon size")},
        // Real calendar diagnosis (its walk, then its round trip), processor-use phases and
        // usage hints.
        {QStringLiteral("weatherCalendarRealDiagnosis"), QStringLiteral("first scrolled slot")},
        {QStringLiteral("weatherCalendarRealDiagnosis"), QStringLiteral("single start minute")},
        {QStringLiteral("weatherCalendarCPUPhases"), QStringLiteral("daily count")},
        {QStringLiteral("hoverHintChecks"), QStringLiteral("timer hint")},
    };
    return names;
}

Parsed parse(const QByteArray& content, const QList<Name>& names)
{
    Parsed result;
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError) {
        result.error = QStringLiteral("not JSON: ") + error.errorString();
        return result;
    }
    if (!document.isArray()) {
        result.error = QStringLiteral("not a list of entries");
        return result;
    }
    const auto entries = document.array();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const auto entry = entries.at(i).toObject();
        const auto suite = entry.value(QStringLiteral("suite"));
        const auto fixture = entry.value(QStringLiteral("fixture"));
        if (!entries.at(i).isObject() || !suite.isString() || !fixture.isString() ||
            !entry.contains(QStringLiteral("value"))) {
            result.values.clear();
            result.error = QStringLiteral("entry %1 lacks a suite, fixture or value").arg(i);
            return result;
        }
        const Name name{suite.toString(), fixture.toString()};
        if (!names.contains(name)) {
            result.values.clear();
            result.error =
                QStringLiteral("unknown fixture \"%1\" of \"%2\"").arg(name.fixture, name.suite);
            return result;
        }
        result.values[name.suite].insert(name.fixture, entry.value(QStringLiteral("value")));
    }
    return result;
}

std::optional<QJsonValue> value(const QString& suite, const QString& fixture)
{
    Loaded& state = loaded();
    if (!state.done) {
        state.done = true;
        const auto path = Platform::process().environmentValue(environmentKey);
        if (path && FloatingTools::isIsolated()) {
            QFile file(*path);
            if (!file.open(QIODevice::ReadOnly))
                state.parsed.error = QStringLiteral("unreadable: ") + file.errorString();
            else
                state.parsed = parse(file.readAll(), known());
            if (!state.parsed.error.isEmpty()) {
                FloatingCalculatorSelfTest::check(
                    false, QStringLiteral("the run's fixture file can be used"),
                    [&] { return *path + QStringLiteral(": ") + state.parsed.error; });
                Platform::process().exit(1);
                return std::nullopt;
            }
        }
    }
    const auto bySuite = state.parsed.values.constFind(suite);
    if (bySuite == state.parsed.values.constEnd())
        return std::nullopt;
    const auto found = bySuite->constFind(fixture);
    if (found == bySuite->constEnd())
        return std::nullopt;
    return *found;
}

void resetForTesting()
{
    loaded() = Loaded{};
}

} // namespace SuiteFixtures
