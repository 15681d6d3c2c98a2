#pragma once

#include "AppSupport/SettingsTab.h"
#include "Floating/Panels/FloatingToolID.h"
#include "Onboarding/CueMoment.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

// Everything the onboarding window says and shows, as data: the five welcome steps, the
// thirteen tour chapters and the bullet points on both, each with the cue list of its picture.
// Nothing here is stored. The only live values are shortcut labels, filled in from the user's
// current global shortcuts each time a list is built. Main thread only.

// One bullet: a symbol or a picture in front of a text written in Markdown ("**" is bold).
// Every list is built anew, so every point has a fresh identity.
struct OnboardingPoint {
    QUuid id = QUuid::createUuid();
    std::optional<QString> symbol;
    std::optional<QIcon> image; // shown instead of the symbol
    QString raw;
};

// The active global shortcuts as onboarding shows them. The shortcut registry lives above this
// folder, so the app installs the lookup and tells of changes; without it no shortcut shows.
class OnboardingShortcuts final : public QObject {
    Q_OBJECT
public:
    static OnboardingShortcuts& shared();
    // The person-facing text ("Super+Alt+1") of an action, named by its raw value
    // ("navigation", "quickPaste1", "calculator"), while its shortcut is active; else none.
    std::function<std::optional<QString>(const QString& action)> activeText;
    std::optional<QString> text(const QString& action) const;
    void notifyChanged() { emit changed(); }

signals:
    void changed();
};

enum class WelcomeStep { welcome, menuBar, permissions, sync, getStarted };

namespace WelcomeSteps {
const QList<WelcomeStep>& allCases();
std::optional<WelcomeStep> fromRawValue(int raw);
QString title(WelcomeStep step);
QString text(WelcomeStep step);
QList<OnboardingPoint> points(WelcomeStep step);
QList<FrameCue> cues(WelcomeStep step);
} // namespace WelcomeSteps

enum class TourChapter {
    clipboard,
    kavoList,
    shelf,
    kavoDock,
    kavoLaunch,
    desktop,
    calculator,
    currency,
    worldClock,
    timer,
    weatherCalendar,
    sounds,
    personalize,
};

// What a chapter's try-it button opens.
struct TourTryIt {
    enum class Kind { tool, settings, shelf };
    Kind kind = Kind::tool;
    FloatingToolID tool = FloatingToolID::calculator; // for `tool`
    SettingsTab tab = SettingsTab::general;           // for `settings`

    static TourTryIt forTool(FloatingToolID id) { return {Kind::tool, id, SettingsTab::general}; }
    static TourTryIt forSettings(SettingsTab tab)
    {
        return {Kind::settings, FloatingToolID::calculator, tab};
    }
    static TourTryIt forShelf() { return {Kind::shelf, FloatingToolID::calculator, {}}; }
    friend bool operator==(const TourTryIt&, const TourTryIt&) = default;
};

namespace TourChapters {
const QList<TourChapter>& allCases();
// 0 to 12 give their chapter; anything else none.
std::optional<TourChapter> fromRawValue(int raw);
QString title(TourChapter chapter);
QString text(TourChapter chapter);
QString symbol(TourChapter chapter);
// The chapter's colour; none means the accent colour.
std::optional<QColor> tint(TourChapter chapter);
QList<OnboardingPoint> points(TourChapter chapter);
QList<FrameCue> cues(TourChapter chapter);
TourTryIt tryIt(TourChapter chapter);
QString tryItTitle(TourChapter chapter);
// The raw value of the global shortcut action shown for the chapter, if any.
std::optional<QString> shortcut(TourChapter chapter);
} // namespace TourChapters
