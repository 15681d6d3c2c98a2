// The one table of the runner's suites and steps, and the keys that choose them. A static
// library drops self-registering files, so every suite is listed here by hand.

#include "SelfCheck/Suites/Suites.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"

namespace FloatingCalculatorSelfTest {

const QList<Suite>& suites()
{
    static const QList<Suite> table{
        {QStringLiteral("calculatorBlock"), calculatorBlock},
        {QStringLiteral("lastPositionChecks"), lastPositionChecks},
        {QStringLiteral("currencyChecks"), currencyChecks},
        {QStringLiteral("worldClockChecks"), worldClockChecks},
        {QStringLiteral("placementRuleChecks"), placementRuleChecks},
        {QStringLiteral("collisionChecks"), collisionChecks},
        {QStringLiteral("tapePositionChecks"), tapePositionChecks},
        {QStringLiteral("timerChecks"), timerChecks},
        {QStringLiteral("timerRedesignChecks"), timerRedesignChecks},
        {QStringLiteral("weatherCalendarChecks"), weatherCalendarChecks, 480},
        {QStringLiteral("desktopChecks"), desktopChecks, 300},
        {QStringLiteral("desktopChevronChecks"), desktopChevronChecks, 300},
        {QStringLiteral("kavoLaunchChecks"), kavoLaunchChecks, 300},
        {QStringLiteral("navigationChecks"), navigationChecks},
        {QStringLiteral("appMenuChecks"), appMenuChecks},
        {QStringLiteral("shortcutChecks"), shortcutChecks},
        {QStringLiteral("clipboardAndKavoListChecks"), clipboardAndKavoListChecks},
        {QStringLiteral("stackingChecks"), stackingChecks},
        {QStringLiteral("shelfChecks"), shelfChecks},
        {QStringLiteral("kavoDockChecks"), kavoDockChecks},
        {QStringLiteral("panelRuleChecks"), panelRuleChecks},
        {QStringLiteral("kavoShareChecks"), kavoShareChecks},
        {QStringLiteral("sandboxChecks"), sandboxChecks},
        {QStringLiteral("navigationPreparation"), navigationPreparation},
        {QStringLiteral("turnedOffToolsChecks"), turnedOffToolsChecks},
        {QStringLiteral("keyboardAndDefaultPositionChecks"), keyboardAndDefaultPositionChecks},
        {QStringLiteral("turnedOffToolShortcutChecks"), turnedOffToolShortcutChecks},
        {QStringLiteral("verticalNavigationChecks"), verticalNavigationChecks},
        {QStringLiteral("quickLookPreview"), quickLookPreview, 300},
        {QStringLiteral("onboardingCaptureRun"), onboardingCaptureRun, 600},
        {QStringLiteral("onboardingChecks"), onboardingChecks, 300},
        {QStringLiteral("backgroundColorChecks"), backgroundColorChecks},
        {QStringLiteral("calculatorPasteChecks"), calculatorPasteChecks},
        {QStringLiteral("accentTreatmentChecks"), accentTreatmentChecks},
        {QStringLiteral("quickPasteChecks"), quickPasteChecks},
        {QStringLiteral("hoverHintChecks"), hoverHintChecks},
        {QStringLiteral("inputSoundChecks"), inputSoundChecks},
        {QStringLiteral("myFilesSyncChecks"), myFilesSyncChecks},
        {QStringLiteral("shelfScanDiagnosis"), shelfScanDiagnosis},
        {QStringLiteral("weatherCalendarRealDiagnosis"), weatherCalendarRealDiagnosis},
        {QStringLiteral("weatherCalendarCPUPhases"), weatherCalendarCPUPhases, 180},
        {QStringLiteral("contrastChecks"), contrastChecks},
        {QStringLiteral("worldClockFitChecks"), worldClockFitChecks},
    };
    return table;
}

const QList<Key>& keys()
{
    static const QList<Key> table{
        {QStringLiteral("beforedock"),
         {QStringLiteral("shortcutChecks"), QStringLiteral("clipboardAndKavoListChecks"),
          QStringLiteral("stackingChecks"), QStringLiteral("shelfChecks"),
          QStringLiteral("kavoDockChecks")}},
        {QStringLiteral("stacking"), {QStringLiteral("stackingChecks")}},
        {QStringLiteral("panelrules"), {QStringLiteral("panelRuleChecks")}},
        {QStringLiteral("dock"), {QStringLiteral("kavoDockChecks")}},
        {QStringLiteral("share"), {QStringLiteral("kavoShareChecks")}},
        {QStringLiteral("sandbox"), {QStringLiteral("sandboxChecks")}},
        {QStringLiteral("shelf"), {QStringLiteral("shelfChecks")}},
        {QStringLiteral("lists"), {QStringLiteral("clipboardAndKavoListChecks")}},
        {QStringLiteral("navigation"),
         {QStringLiteral("navigationPreparation"), QStringLiteral("turnedOffToolsChecks"),
          QStringLiteral("keyboardAndDefaultPositionChecks"), QStringLiteral("navigationChecks"),
          QStringLiteral("appMenuChecks"), QStringLiteral("shortcutChecks"),
          QStringLiteral("turnedOffToolShortcutChecks"),
          QStringLiteral("verticalNavigationChecks")}},
        {QStringLiteral("desktop-then-chevrons"),
         {QStringLiteral("desktopChecks"), QStringLiteral("desktopChevronChecks")}},
        {QStringLiteral("quicklook-chevrons"),
         {QStringLiteral("quickLookPreview"), QStringLiteral("desktopChevronChecks")}},
        {QStringLiteral("launch"), {QStringLiteral("kavoLaunchChecks")}},
        {QStringLiteral("chevrons"), {QStringLiteral("desktopChevronChecks")}},
        {QStringLiteral("desktop"), {QStringLiteral("desktopChecks")}},
        {QStringLiteral("onboardingcaptures"), {QStringLiteral("onboardingCaptureRun")}},
        {QStringLiteral("onboarding"), {QStringLiteral("onboardingChecks")}},
        {QStringLiteral("background"), {QStringLiteral("backgroundColorChecks")}},
        {QStringLiteral("calcpaste"), {QStringLiteral("calculatorPasteChecks")}},
        {QStringLiteral("accent"), {QStringLiteral("accentTreatmentChecks")}},
        {QStringLiteral("quickpaste"), {QStringLiteral("quickPasteChecks")}},
        {QStringLiteral("hints"), {QStringLiteral("hoverHintChecks")}},
        {QStringLiteral("sounds"), {QStringLiteral("inputSoundChecks")}},
        {QStringLiteral("myfiles"), {QStringLiteral("myFilesSyncChecks")}},
        {QStringLiteral("shelfscan"), {QStringLiteral("shelfScanDiagnosis")}},
        {QStringLiteral("wcreal"), {QStringLiteral("weatherCalendarRealDiagnosis")}},
        {QStringLiteral("wccpu"), {QStringLiteral("weatherCalendarCPUPhases")}},
        {QStringLiteral("weathercalendar"),
         {QStringLiteral("weatherCalendarChecks"), QStringLiteral("contrastChecks"),
          QStringLiteral("worldClockFitChecks")}},
        {QStringLiteral("timer"),
         {QStringLiteral("timerChecks"), QStringLiteral("timerRedesignChecks")}},
    };
    return table;
}

const QStringList& fullRun()
{
    static const QStringList steps{QStringLiteral("calculatorBlock"),
                                   QStringLiteral("lastPositionChecks"),
                                   QStringLiteral("currencyChecks"),
                                   QStringLiteral("worldClockChecks"),
                                   QStringLiteral("placementRuleChecks"),
                                   QStringLiteral("collisionChecks"),
                                   QStringLiteral("tapePositionChecks"),
                                   QStringLiteral("timerChecks"),
                                   QStringLiteral("timerRedesignChecks"),
                                   QStringLiteral("weatherCalendarChecks"),
                                   QStringLiteral("desktopChecks"),
                                   QStringLiteral("desktopChevronChecks"),
                                   QStringLiteral("kavoLaunchChecks"),
                                   QStringLiteral("navigationChecks"),
                                   QStringLiteral("appMenuChecks"),
                                   QStringLiteral("shortcutChecks"),
                                   QStringLiteral("clipboardAndKavoListChecks"),
                                   QStringLiteral("stackingChecks"),
                                   QStringLiteral("shelfChecks"),
                                   QStringLiteral("kavoDockChecks"),
                                   QStringLiteral("panelRuleChecks")};
    return steps;
}

} // namespace FloatingCalculatorSelfTest
