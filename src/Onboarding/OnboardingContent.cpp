#include "Onboarding/OnboardingContent.h"

#include "Floating/StatusItems/AppMenu.h"

namespace {

OnboardingPoint point(const char* symbol, const QString& raw)
{
    OnboardingPoint p;
    p.symbol = QString::fromLatin1(symbol);
    p.raw = raw;
    return p;
}

OnboardingPoint imagePoint(const QIcon& image, const QString& raw)
{
    OnboardingPoint p;
    p.image = image;
    p.raw = raw;
    return p;
}

// A cue showing a frame, optionally with the pointer resting (or clicking) on a named point.
FrameCue shot(const char* frame, const QString& caption = {}, const char* pointer = nullptr,
              bool click = false)
{
    FrameCue c;
    c.frame = QString::fromLatin1(frame);
    if (pointer)
        c.pointer = QString::fromLatin1(pointer);
    c.click = click;
    if (!caption.isEmpty())
        c.caption = caption;
    return c;
}

FrameCue live(CueMoment moment, const QString& caption = {})
{
    FrameCue c;
    c.moment = std::move(moment);
    if (!caption.isEmpty())
        c.caption = caption;
    return c;
}

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

std::optional<QString> active(const char* action)
{
    return OnboardingShortcuts::shared().text(QString::fromLatin1(action));
}

} // namespace

OnboardingShortcuts& OnboardingShortcuts::shared()
{
    static OnboardingShortcuts shortcuts;
    return shortcuts;
}

std::optional<QString> OnboardingShortcuts::text(const QString& action) const
{
    if (!activeText)
        return std::nullopt;
    return activeText(action);
}

// MARK: welcome steps

const QList<WelcomeStep>& WelcomeSteps::allCases()
{
    static const QList<WelcomeStep> all{WelcomeStep::welcome, WelcomeStep::menuBar,
                                        WelcomeStep::permissions, WelcomeStep::sync,
                                        WelcomeStep::getStarted};
    return all;
}

std::optional<WelcomeStep> WelcomeSteps::fromRawValue(int raw)
{
    if (raw < 0 || raw >= allCases().size())
        return std::nullopt;
    return WelcomeStep(raw);
}

QString WelcomeSteps::title(WelcomeStep step)
{
    switch (step) {
    case WelcomeStep::welcome:
        return s("Welcome to Tolvane");
    case WelcomeStep::menuBar:
        return s("Two icons. Everything within reach.");
    case WelcomeStep::permissions:
        return s("A little setup, then you're ready");
    case WelcomeStep::sync:
        return s("Your computers, connected");
    case WelcomeStep::getStarted:
        return s("Ready to explore?");
    }
    return {};
}

QString WelcomeSteps::text(WelcomeStep step)
{
    switch (step) {
    case WelcomeStep::welcome:
        return s("Open windows bury your desktop and everything on it. Tolvane brings your "
                 "most-used utilities, apps, folders and files back on top, one click away in the "
                 "bar.");
    case WelcomeStep::menuBar:
        return s("Tolvane opens your tools. Shelf tidies the bar.");
    case WelcomeStep::permissions:
        return s("Each permission turns on the features listed beside it. Go one at a time; each "
                 "step shows you exactly where to find it.");
    case WelcomeStep::sync:
        return s("Start on one computer. Pick up on another.");
    case WelcomeStep::getStarted:
        return s("Make yourself at home.");
    }
    return {};
}

QList<OnboardingPoint> WelcomeSteps::points(WelcomeStep step)
{
    switch (step) {
    case WelcomeStep::menuBar: {
        const auto navigation = active("navigation");
        const QString press = navigation ? s(" (or press ") + *navigation + s(")") : QString();
        return {imagePoint(AppMenu::appIconImage(),
                           s("**Tolvane** — click to open your tools") + press +
                               s(". Right-click for Settings… and Quit Tolvane.")),
                imagePoint(AppMenu::shelfImage(),
                           s("**Shelf** — tidies the bar and keeps every app's icon in it a click "
                             "away. Right-click for Settings… and Quit."))};
    }
    case WelcomeStep::sync:
        return {point("doc.on.clipboard",
                      s("**Clipboard and Kavo List** — text, formatted text, images and GIFs you "
                        "copy on one computer appear in Tolvane on your others, along with your "
                        "Kavo List items and their shortcuts, World Clock cities and My Files & "
                        "Folders.")),
                point("icloud.and.arrow.up",
                      s("**Kavo Share** — drop a file, picture or text on Kavo Share, and it's "
                        "waiting for you on your other computers.")),
                point("icloud", s("Let your folder-sync tool carry Tolvane's sync folder to each "
                                  "computer, and Tolvane keeps them in step through it. Sync "
                                  "across my computers, in Settings > General, is on from the "
                                  "start."))};
    case WelcomeStep::welcome:
    case WelcomeStep::permissions:
    case WelcomeStep::getStarted:
        break;
    }
    return {};
}

QList<FrameCue> WelcomeSteps::cues(WelcomeStep step)
{
    switch (step) {
    case WelcomeStep::welcome:
        return {
            live(CueMoment::desktop(std::nullopt, false),
                 s("Your desktop's files, folders and widgets, buried under windows.")),
            live(CueMoment::desktop(std::nullopt, true), s("Click Tolvane in the bar…")),
            live(CueMoment::desktop(s("nav-main"), false),
                 s("…and everything you use most is right on top.")),
            live(CueMoment::desktop(s("clipboard-all"), false),
                 s("Your clipboard and saved items.")),
            live(CueMoment::desktop(s("calc-tape"), false), s("Your utilities.")),
            live(CueMoment::desktop(s("wc-day"), false), s("Your forecast and calendar.")),
            live(CueMoment::desktop(std::nullopt, false),
                 s("Your desktop, on top of every window.")),
        };
    case WelcomeStep::menuBar:
        return {
            live(CueMoment::menuBarIcons(0), s("Click Tolvane to open your tools.")),
            shot("nav-main", s("Choose a tool to open it.")),
            shot("nav-main", s("Choose a tool to open it."), "clipboard", true),
            live(CueMoment::menuBarIcons(1), s("Shelf tidies the bar.")),
            shot("shelf-open", s("Every app in the bar, a click away.")),
            live(CueMoment::menuBarIcons(-1), s("Tolvane opens your tools. Shelf tidies the bar.")),
        };
    case WelcomeStep::permissions:
        return {};
    case WelcomeStep::sync:
        return {
            live(CueMoment::devices(s("clipboard-all"), s("clipboard-all")),
                 s("Your clipboard history and Kavo List go with you.")),
            live(CueMoment::devices(s("kavolist-all"), s("kavolist-all")),
                 s("Kept in step through the sync folder.")),
            live(CueMoment::devices(s("clipboard-all"), s("clipboard-all")),
                 s("Start on one computer. Pick up on another.")),
        };
    case WelcomeStep::getStarted:
        return {
            shot("nav-main", s("You're all set.")),
            shot("nav-main", s("You're all set."), "clipboard", true),
            shot("clipboard-all", s("You're all set.")),
            shot("kavolist-all", s("You're all set.")),
            shot("nav-main", s("Make yourself at home."), "utilities", true),
            shot("nav-utilities", s("Make yourself at home."), "calculator"),
        };
    }
    return {};
}

// MARK: tour chapters

const QList<TourChapter>& TourChapters::allCases()
{
    static const QList<TourChapter> all = [] {
        QList<TourChapter> list;
        for (int raw = 0; raw <= int(TourChapter::personalize); ++raw)
            list << TourChapter(raw);
        return list;
    }();
    return all;
}

std::optional<TourChapter> TourChapters::fromRawValue(int raw)
{
    if (raw < 0 || raw >= allCases().size())
        return std::nullopt;
    return TourChapter(raw);
}

namespace {
struct ChapterFacts {
    const char* title;
    const char* text;
    const char* symbol;
    std::optional<QColor> tint;
    TourTryIt tryIt;
    const char* tryItTitle;
    const char* shortcut; // nullptr: none
};

QColor rgb(double r, double g, double b)
{
    return QColor::fromRgbF(float(r), float(g), float(b));
}

const ChapterFacts& facts(TourChapter chapter)
{
    using T = TourTryIt;
    using F = FloatingToolID;
    static const ChapterFacts table[] = {
        {"Clipboard History",
         "Everything you copy — text, rich text, images and GIFs — kept in order, newest first.",
         "doc.on.clipboard", rgb(0.2, 0.7, 0.7), T::forTool(F::clipboard), "Try It", "clipboard"},
        {"Kavo List", "Text, images and GIFs you use again and again, saved for good.",
         "character.cursor.ibeam", rgb(0.62, 0.45, 0.92), T::forTool(F::kavoList), "Try It",
         "clipboard"},
        {"Shelf", "A tidy bar, with every app's icon still a click away.", "menubar.rectangle",
         std::nullopt, T::forShelf(), "Show the Shelf", nullptr},
        {"Kavo Dock",
         "Kavo Dock keeps things close at hand on this computer. Kavo Share has them waiting on "
         "your other computers.",
         "tray.full", std::nullopt, T::forSettings(SettingsTab::kavoDock), "Kavo Dock Settings",
         nullptr},
        {"Kavo Launch",
         "Your favorite apps, files and folders, and your recent documents, on top of whatever "
         "you're working in.",
         "square.grid.3x3.square", rgb(0.35, 0.75, 0.45), T::forTool(F::kavoLaunch), "Try It",
         "kavoLaunch"},
        {"Desktop",
         "Everything on your Desktop, on top of your windows: sorted into PDFs, Images, Movies, "
         "Screenshots and Documents.",
         "menubar.dock.rectangle", rgb(0.25, 0.55, 0.95), T::forTool(F::desktop), "Try It",
         "desktop"},
        {"Calculator", "A calculator with a paper tape that keeps every calculation.",
         "plus.forwardslash.minus", rgb(0.95, 0.58, 0.2), T::forTool(F::calculator), "Try It",
         "calculator"},
        {"Currency Converter",
         "Convert between currencies as you type, with up-to-date exchange rates.",
         "dollarsign.circle", rgb(0.95, 0.58, 0.2), T::forTool(F::currency), "Try It", "currency"},
        {"World Clock", "Clock faces for the cities you care about, along an edge of your screen.",
         "globe", rgb(0.95, 0.58, 0.2), T::forTool(F::worldClock), "Try It", "worldClock"},
        {"Timer", "Countdowns and a stopwatch — run several at once.", "timer",
         rgb(0.95, 0.58, 0.2), T::forTool(F::timer), "Try It", "timer"},
        {"Weather & Calendar", "Your forecast and your appointments, together.", "cloud.sun",
         rgb(0.3, 0.7, 0.95), T::forTool(F::weatherCalendar), "Try It", "weatherCalendar"},
        {"Sounds", "The feel of a real keyboard and mouse, in every keystroke and click.",
         "speaker.wave.2", std::nullopt, T::forSettings(SettingsTab::keyboard), "Open Settings",
         nullptr},
        {"Make It Yours", "Colors, positions and shortcuts, the way you like them.", "paintpalette",
         std::nullopt, T::forSettings(SettingsTab::appearance), "Open Settings", nullptr},
    };
    return table[int(chapter)];
}
} // namespace

QString TourChapters::title(TourChapter chapter)
{
    return s(facts(chapter).title);
}

QString TourChapters::text(TourChapter chapter)
{
    return s(facts(chapter).text);
}

QString TourChapters::symbol(TourChapter chapter)
{
    return s(facts(chapter).symbol);
}

std::optional<QColor> TourChapters::tint(TourChapter chapter)
{
    return facts(chapter).tint;
}

TourTryIt TourChapters::tryIt(TourChapter chapter)
{
    return facts(chapter).tryIt;
}

QString TourChapters::tryItTitle(TourChapter chapter)
{
    return s(facts(chapter).tryItTitle);
}

std::optional<QString> TourChapters::shortcut(TourChapter chapter)
{
    if (const char* action = facts(chapter).shortcut)
        return s(action);
    return std::nullopt;
}

QList<OnboardingPoint> TourChapters::points(TourChapter chapter)
{
    switch (chapter) {
    case TourChapter::clipboard: {
        const auto first = active("quickPaste1");
        const auto last = active("quickPaste9");
        const QString range =
            first && last ? *first + s(" – ") + *last : s("the Quick Paste shortcuts");
        return {point("hand.tap", s("Click an entry to paste it into the app you were using.")),
                point("command", s("**Quick Paste** — ") + range +
                                     s(" paste your 2nd to 10th most recent copies straight "
                                       "away. Each entry shows its shortcut.")),
                point("magnifyingglass", s("Search, filter by Text, Images or GIFs, and use Save "
                                           "to Kavo List to keep an item for good."))};
    }
    case TourChapter::kavoList:
        return {
            point("hand.tap", s("Click an item to paste it where you're typing.")),
            point("plus", s("Add items with Save to Kavo List in Clipboard, or in Settings > "
                            "Kavo List. Name them, and give any item a shortcut.")),
            point("character.cursor.ibeam",
                  s("Type a shortcut in any app and it becomes the full text or picture.")),
            point("laptopcomputer", s("Your Kavo List goes with you to your other computers."))};
    case TourChapter::shelf:
        return {point("eye", s("**Shelved** icons wait on the Shelf. Click the Shelf icon, then "
                               "click one: it pops back into the bar with its menu open, and "
                               "steps out of the way again when you're done.")),
                point("hand.draw",
                      s("**Shown** icons stay in the bar, and **Hidden** icons are put "
                        "away. Sort them in Settings > Shelf by dragging each icon where you "
                        "want it, or right-click an icon on the Shelf."))};
    case TourChapter::kavoDock:
        return {point("arrow.down.doc",
                      s("Start dragging a file, picture or text: Kavo Dock and Kavo Share appear. "
                        "Drop it on **Kavo Dock** to keep it on this computer.")),
                point("icloud.and.arrow.up",
                      s("Drop it on **Kavo Share** to pick it up on any of your computers; "
                        "dragging it out takes it.")),
                point("arrow.up.doc", s("Drag it to where it's going; hold Alt to keep it there "
                                        "too. Right-click an item to copy it.")),
                point("minus.circle", s("Minimize Kavo Dock to an icon in the bar; click it to "
                                        "bring your items back."))};
    case TourChapter::kavoLaunch:
        return {point("square.grid.2x2",
                      s("**Fave Apps** — click to open or switch to an app; drag to reorder, or "
                        "drop apps on it to add them.")),
                point("star", s("**My Files & Folders** — open your favorite files and browse "
                                "folders right there. Favorites in the sync folder and other "
                                "cloud folders appear on your other computers too.")),
                point("clock.arrow.circlepath",
                      s("**Recent Documents** — what you opened lately, by kind."))};
    case TourChapter::desktop:
        return {point("hand.tap", s("Click a file to open it, or use its buttons to preview, "
                                    "copy or show it in the file manager. Drag it into any app.")),
                point("camera.viewfinder", s("In Screenshots, click Capture to take a new one."))};
    case TourChapter::calculator:
        return {point("doc.on.doc", s("Click the display to copy the result, or press Ctrl+V to "
                                      "paste a number in.")),
                point("list.bullet.rectangle", s("Copy the tape, drag it out, or hide it with "
                                                 "Ctrl+T.")),
                point("function", s("Switch to Scientific for functions and memory, or convert "
                                    "units and currencies."))};
    case TourChapter::currency:
        return {point("keyboard", s("Click a currency and type an amount; the others follow.")),
                point("clock.arrow.circlepath",
                      s("Rates update on their own, and you can always see when they last did."))};
    case TourChapter::worldClock:
        return {point("plus", s("Add your cities in Settings > World Clock, and switch to 24-hour "
                                "time there too."))};
    case TourChapter::timer:
        return {point("list.bullet", s("Start a preset like Pomodoro, or set your own hours, "
                                       "minutes and seconds.")),
                point("square.and.arrow.down",
                      s("Save your favorite timers and pick an alert sound. A notification lets "
                        "you know when time's up."))};
    case TourChapter::weatherCalendar:
        return {point("cloud.sun", s("**Day** — daily weather cards; pick a day for its hourly "
                                     "forecast, with your appointments across it.")),
                point("calendar", s("**Month** and **Year** — your calendar at a glance; click a "
                                    "date for its agenda.")),
                point("square.and.pencil", s("Click an appointment to see, change or delete it; "
                                             "+ adds a new one."))};
    case TourChapter::sounds:
        return {point("keyboard", s("Play keyboard and mouse sounds in **Tolvane Only** or "
                                    "**Systemwide**.")),
                point("music.note",
                      s("Seven keyboard styles, from Classic Typewriter to Mechanical (Clicky), "
                        "and four mouse styles — preview any of them.")),
                point("speaker.wave.2", s("Set them up in Settings > Keyboard and Settings > "
                                          "Mouse; one volume covers both."))};
    case TourChapter::personalize:
        return {point("paintpalette", s("**Highlight color** for all of Tolvane, or a different "
                                        "one for any tool.")),
                point("square.fill.on.square.fill",
                      s("**Background color** — Tolvane Default, Same as Highlight or a Custom "
                        "Color — with a **Background tint** slider for how strong it is.")),
                point("rectangle.portrait.and.arrow.forward",
                      s("**Positions** — open each tool at the center, a corner or where you "
                        "last left it; collections sit along an edge.")),
                point("keyboard", s("**Keyboard shortcuts** for every tool — change any of them "
                                    "in Settings > Keyboard Shortcuts.")),
                point("circle.lefthalf.filled", s("Everything follows Light and Dark Mode."))};
    }
    return {};
}

QList<FrameCue> TourChapters::cues(TourChapter chapter)
{
    switch (chapter) {
    case TourChapter::clipboard: {
        FrameCue quickPaste = shot("clipboard-all", {}, "label1");
        quickPaste.keys = FrameCue::Keys{s("Quick Paste"), active("quickPaste1")};
        return {shot("clipboard-all", s("Newest first: text, rich text, images and GIFs")),
                shot("clipboard-all", s("Click: it's pasted where you were typing"), "card1", true),
                quickPaste,
                shot("clipboard-search", s("Search"), "search"),
                shot("clipboard-images", s("Filter: Text, Images, GIFs"), "images", true),
                shot("clipboard-all", s("Save to Kavo List"), "save1", true)};
    }
    case TourChapter::kavoList:
        return {
            shot("kavolist-all", s("Text, images and GIFs, kept for good")),
            shot("kavolist-all", s("Click to paste it"), "card0", true),
            live(CueMoment::expansion(1)),
            live(CueMoment::expansion(2)),
            live(CueMoment::expansion(3), s("Type a shortcut anywhere: it expands")),
            shot("settings-kavolist", s("Add and edit items, and their shortcuts, in Settings"))};
    case TourChapter::shelf:
        return {live(CueMoment::menuBarIcons(1), s("A tidy bar: click the Shelf icon…")),
                shot("shelf-open", s("…and every shelved app is right there; click one to use it")),
                shot("settings-shelf",
                     s("Shown, Shelved or Hidden: drag each icon where you want it"))};
    case TourChapter::kavoDock:
        return {shot("dock-drop", s("Start dragging a file: Kavo Share and Kavo Dock appear")),
                shot("dock-drop-near", s("Drop it on Kavo Dock to keep it on this computer")),
                shot("dock-items", s("Switch apps or desktops — your files wait")),
                shot("dock-items", s("Drag one on to where it's going")),
                shot("dock-menubar", s("Minimized: an icon in the bar holds them"))};
    case TourChapter::kavoLaunch:
        return {shot("launch-apps", s("Fave Apps")), shot("launch-files", s("My Files & Folders")),
                shot("launch-recents", s("Recent Documents"))};
    case TourChapter::desktop:
        return {shot("desktop-images", s("Images")), shot("desktop-pdfs", s("PDFs")),
                shot("desktop-screenshots", s("Screenshots, with Capture"))};
    case TourChapter::calculator: {
        FrameCue paste = shot("calc-tape");
        paste.keys = FrameCue::Keys{s("Paste a number"), s("Ctrl+V")};
        return {shot("calc-tape", s("Every calculation stays on the tape")), paste,
                shot("calc-scientific", s("Scientific keys and memory")),
                shot("calc-convert", s("Convert units and currencies"))};
    }
    case TourChapter::currency:
        return {shot("currency", s("Type in any currency; the others follow"))};
    case TourChapter::worldClock:
        return {shot("worldclock", s("Your cities, at a glance"))};
    case TourChapter::timer:
        return {shot("timer-ready", s("Presets, or set your own")),
                shot("timer-running", s("Running — start several at once"))};
    case TourChapter::weatherCalendar:
        return {shot("wc-day", s("Daily weather cards")),
                shot("wc-hourly", s("Pick a day: its hours, with your appointments")),
                shot("wc-month", s("Month")), shot("wc-year", s("Year"))};
    case TourChapter::sounds:
        return {shot("settings-sounds", s("Tolvane Only or Systemwide, for keys and clicks"))};
    case TourChapter::personalize:
        return {
            shot("calc-tape", s("Tolvane's look…")),
            shot("calc-orange", s("…an orange highlight and background…")),
            shot("calc-custom", s("…or a custom background color")),
            shot("settings-appearance", s("Highlight color, Background color and Background tint")),
            shot("settings-calculator", s("Each tool: its own colors and opening position")),
            shot("settings-shortcuts", s("Keyboard Shortcuts: make them your own"))};
    }
    return {};
}
