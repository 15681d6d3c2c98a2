// The background colour suite: how every tool's background follows the global and per-tool
// choices, that the choices survive a fresh settings object, how the tint shows on a surface
// and a title in light and dark, and five pictures of four tools over a plain backdrop.

#include "AppSupport/CheckWaits.h"
#include "Clipboard/ClipItem.h"
#include "Clipboard/ClipboardModel.h"
#include "ClipboardHistoryKit/ClipValues.h"
#include "Floating/Look/FloatingShape.h"
#include "Floating/Look/StoredColor.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingToolThemed.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/Appearance.h"
#include "Platform/Platform.h"
#include "Platform/UserDefaults.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/Snapshot.h"
#include "SelfCheck/Suites/ColourBackdrop.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/Suites.h"

#include <QImage>
#include <QLocale>
#include <QSet>
#include <QUuid>
#include <QWidget>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace FloatingCalculatorSelfTest {

// Named, so its helpers never meet a neighbour's of the same name in a unity batch.
namespace backgroundColors {
namespace {

const QString suiteName = QStringLiteral("backgroundColorChecks");

struct Sample {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 0;
};

double chroma(const Sample& s)
{
    return std::max({s.r, s.g, s.b}) - std::min({s.r, s.g, s.b});
}

// Weighted on the components as they are: a rough brightness, not the contrast luminance.
double luminance(const Sample& s)
{
    return 0.2126 * s.r + 0.7152 * s.g + 0.0722 * s.b;
}

// The shortest text that reads back to the same double, always with a fractional part.
QString number(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') &&
        !text.contains(u'i'))
        text += QStringLiteral(".0");
    return text;
}

QString tuple(const Sample& s)
{
    return u'(' + number(s.r) + QStringLiteral(", ") + number(s.g) + QStringLiteral(", ") +
           number(s.b) + QStringLiteral(", ") + number(s.a) + u')';
}

const Theme& theme(const QString& id)
{
    return Theme::resolve(id);
}

FloatingToolSettings& settings()
{
    return FloatingToolSettings::shared();
}

QString hexOf(FloatingToolID tool)
{
    return StoredColor::hex(settings().backgroundColor(tool));
}

QColor fromHex(quint32 value)
{
    return QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

// A small surface (or title tint) drawn offscreen at one pixel a point; its centre pixel.
Sample rendered(std::optional<FloatingToolID> tool, bool dark, bool title)
{
    QWidget content;
    content.resize(24, 24);
    if (tool)
        floatingToolThemed(&content, *tool, settings(), ThemeStore::shared());
    if (title)
        floatingTitleTint(&content, FloatingShape::rectangle());
    else
        floatingTint(&content, FloatingShape::rectangle(), 1.0);
    FloatingEnvironment::of(&content).setDark(dark);
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1.0);
    image.fill(Qt::transparent);
    content.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    if (image.isNull())
        return {};
    const QColor pixel = image.pixelColor(12, 12).toRgb();
    if (!pixel.isValid())
        return {};
    return {pixel.redF(), pixel.greenF(), pixel.blueF(), pixel.alphaF()};
}

int dominantOf(double r, double g, double b)
{
    if (b > std::max(r, g))
        return 2;
    if (g > r)
        return 1;
    return 0;
}

bool leans(const Sample& sample, const QColor& color)
{
    const QColor c = color.toRgb();
    int index = 0;
    double largest = c.redF();
    if (c.greenF() > largest) {
        index = 1;
        largest = c.greenF();
    }
    if (c.blueF() > largest)
        index = 2;
    return dominantOf(sample.r, sample.g, sample.b) == index;
}

struct Saved {
    QString themeID;
    double tint = 0.5;
    GlobalBackgroundColor global;
    QColor globalCustom;
    std::map<FloatingToolID, FloatingToolSettings::AccentChoice> accents;
    std::map<FloatingToolID, ToolBackgroundChoice> backgrounds;
};

Saved save()
{
    Saved saved{ThemeStore::shared().themeID(),
                settings().backgroundTint(),
                settings().globalBackground(),
                settings().globalCustomBackground(),
                {},
                {}};
    for (const FloatingToolID tool : FloatingToolIDs::allCases()) {
        saved.accents[tool] = settings().accentChoice(tool);
        saved.backgrounds[tool] = settings().backgroundChoice(tool);
    }
    return saved;
}

void restore(const Saved& saved)
{
    for (const FloatingToolID tool : FloatingToolIDs::allCases())
        settings().setAccentChoice(saved.accents.at(tool), tool);
    for (const FloatingToolID tool : FloatingToolIDs::allCases())
        settings().setBackgroundChoice(saved.backgrounds.at(tool), tool);
    settings().setGlobalBackground(saved.global);
    settings().setGlobalCustomBackground(saved.globalCustom);
    settings().setBackgroundTint(saved.tint);
    ThemeStore::shared().setThemeID(saved.themeID);
}

using Accent = FloatingToolSettings::AccentChoice;
using Position = FloatingToolSettings::PositionChoice;

// The global custom colour the suite sets; a run's fixture file may give another.
QColor globalCustomFixture()
{
    if (const auto value = SuiteFixtures::value(suiteName, QStringLiteral("global custom colour")))
        if (const auto color = StoredColor::color(value->toString()))
            return *color;
    return QColor::fromRgb(106, 90, 205);
}

void choiceLogic()
{
    auto& s = settings();
    const auto all = FloatingToolIDs::allCases();
    ThemeStore::shared().setThemeID(QStringLiteral("blue"));
    s.setGlobalBackground(GlobalBackgroundColor::sameAsAccent());
    for (const FloatingToolID tool : all) {
        s.setAccentChoice(Accent::tolvaneDefault(), tool);
        s.setBackgroundChoice(ToolBackgroundChoice::tolvaneDefault, tool);
    }
    s.setBackgroundTint(0.5);

    check(std::all_of(all.begin(), all.end(),
                      [&](FloatingToolID t) {
                          return s.backgroundChoice(t) == ToolBackgroundChoice::tolvaneDefault;
                      }),
          QStringLiteral("every tool starts on Tolvane Default"));
    check(std::all_of(all.begin(), all.end(),
                      [](FloatingToolID t) { return hexOf(t) == QStringLiteral("0A84FF"); }),
          QStringLiteral("Tolvane Default = the global background (Same as Accent: Blue)"));

    s.setAccentChoice(Accent::custom(QStringLiteral("mint")), FloatingToolID::calculator);
    s.setBackgroundChoice(ToolBackgroundChoice::sameAsHighlight, FloatingToolID::calculator);
    s.setBackgroundChoice(ToolBackgroundChoice::custom, FloatingToolID::clipboard);
    s.setCustomBackground(QColor::fromRgbF(2.0f / 3.0f, 0.2f, 0.4f), FloatingToolID::clipboard);
    s.setBackgroundChoice(ToolBackgroundChoice::custom, FloatingToolID::kavoList);
    s.setCustomBackground(QColor::fromRgb(46, 139, 87), FloatingToolID::kavoList);
    s.setGlobalBackground(GlobalBackgroundColor::palette(QStringLiteral("orange")));
    check(hexOf(FloatingToolID::timer) == QStringLiteral("F97316") &&
              hexOf(FloatingToolID::worldClock) == QStringLiteral("F97316"),
          QStringLiteral("global background → Orange: Timer and World Clock (on Tolvane Default) "
                         "follow"));
    check(hexOf(FloatingToolID::calculator) == QStringLiteral("2BC48A"),
          QStringLiteral("… Calculator (Same as Highlight) keeps its Mint highlight colour"));
    check(hexOf(FloatingToolID::clipboard) == QStringLiteral("AA3366") &&
              hexOf(FloatingToolID::kavoList) == QStringLiteral("2E8B57"),
          QStringLiteral("… Clipboard and Kavo List keep their own custom colours"));

    s.setGlobalBackground(GlobalBackgroundColor::custom());
    s.setGlobalCustomBackground(globalCustomFixture());
    check(hexOf(FloatingToolID::timer) == QStringLiteral("6A5ACD") &&
              hexOf(FloatingToolID::clipboard) == QStringLiteral("AA3366"),
          QStringLiteral("a global custom colour reaches Tolvane Default tools only"));

    ThemeStore::shared().setThemeID(QStringLiteral("pink"));
    s.setGlobalBackground(GlobalBackgroundColor::sameAsAccent());
    check(hexOf(FloatingToolID::timer) == QStringLiteral("E84A93"),
          QStringLiteral("Same as Accent follows the app's accent (Pink)"));

    s.setAccentChoice(Accent::custom(QStringLiteral("teal")), FloatingToolID::calculator);
    check(hexOf(FloatingToolID::calculator) == QStringLiteral("06B6D4"),
          QStringLiteral("Same as Highlight: Calculator's highlight → Teal, its background "
                         "follows"));
    s.setAccentChoice(Accent::tolvaneDefault(), FloatingToolID::calculator);
    check(hexOf(FloatingToolID::calculator) == QStringLiteral("E84A93"),
          QStringLiteral("… and back to the app's accent when its highlight is Tolvane Default"));

    s.setAccentChoice(Accent::custom(QStringLiteral("mint")), FloatingToolID::calculator);
    s.setAccentChoice(Accent::custom(QStringLiteral("violet")), FloatingToolID::clipboard);
    check(hexOf(FloatingToolID::clipboard) == QStringLiteral("AA3366"),
          QStringLiteral("Custom Color: changing the highlight doesn't change it"));
    s.setBackgroundChoice(ToolBackgroundChoice::sameAsHighlight, FloatingToolID::clipboard);
    check(hexOf(FloatingToolID::clipboard) == QStringLiteral("7B5CFF"),
          QStringLiteral("switched to Same as Highlight: Violet"));
    s.setBackgroundChoice(ToolBackgroundChoice::tolvaneDefault, FloatingToolID::clipboard);
    s.setBackgroundChoice(ToolBackgroundChoice::custom, FloatingToolID::clipboard);
    check(hexOf(FloatingToolID::clipboard) == QStringLiteral("AA3366"),
          QStringLiteral("back to Custom Color: the same colour, remembered"));

    check(StoredColor::hex(s.customBackground(FloatingToolID::kavoList)) ==
                  QStringLiteral("2E8B57") &&
              StoredColor::hex(s.customBackground(FloatingToolID::timer)) ==
                  StoredColor::hex(FloatingToolSettings::defaultCustomBackground()),
          QStringLiteral("custom colours are per tool (Kavo List's own; Timer's untouched)"));
    check(s.theme(FloatingToolID::calculator).id == QStringLiteral("mint") &&
              s.theme(FloatingToolID::clipboard).id == QStringLiteral("violet") &&
              s.theme(FloatingToolID::timer).id == QStringLiteral("pink"),
          QStringLiteral("highlight colours are exactly as chosen (background choices don't "
                         "touch them)"));
    check(s.defaults().string(QStringLiteral("floatingTools.calculator.accent")) ==
              std::optional<QString>(QStringLiteral("mint")),
          QStringLiteral("… and saved as before"));

    {
        const FloatingToolSettings fresh(s.defaults());
        check(fresh.backgroundChoice(FloatingToolID::calculator) ==
                      ToolBackgroundChoice::sameAsHighlight &&
                  fresh.backgroundChoice(FloatingToolID::clipboard) ==
                      ToolBackgroundChoice::custom &&
                  fresh.backgroundChoice(FloatingToolID::timer) ==
                      ToolBackgroundChoice::tolvaneDefault,
              QStringLiteral("choices persist across launches"));
        check(StoredColor::hex(fresh.customBackground(FloatingToolID::clipboard)) ==
                      QStringLiteral("AA3366") &&
                  StoredColor::hex(fresh.customBackground(FloatingToolID::kavoList)) ==
                      QStringLiteral("2E8B57") &&
                  fresh.globalBackground() == GlobalBackgroundColor::sameAsAccent() &&
                  StoredColor::hex(fresh.globalCustomBackground()) == QStringLiteral("6A5ACD"),
              QStringLiteral("custom colours and the global choice persist"));
    }
    s.setBackgroundTint(0.42);
    const FloatingToolSettings again(s.defaults());
    check(std::abs(again.backgroundTint() - 0.42) < 0.0001,
          QStringLiteral("the tint intensity persists"));
}

void tintRenders()
{
    auto& s = settings();
    for (const bool dark : {false, true}) {
        const QString label = dark ? QStringLiteral("Dark") : QStringLiteral("Light");
        s.setBackgroundTint(0);
        const Sample s0 = rendered(FloatingToolID::clipboard, dark, false);
        const Sample n0 = rendered(std::nullopt, dark, false);
        const Sample t0 = rendered(FloatingToolID::clipboard, dark, true);
        check(chroma(s0) < 0.02 && chroma(n0) < 0.02,
              label + QStringLiteral(", 0%: original neutral surfaces"), [=] { return tuple(s0); });
        check(t0.a < 0.01, label + QStringLiteral(", 0%: title bars exactly as before (no tint "
                                                  "layer)"));
        double previous = 0;
        for (const double tint : {0.25, 0.5, 1.0}) {
            const QString step =
                label + QStringLiteral(", %1%: ").arg(static_cast<int>(tint * 100));
            s.setBackgroundTint(tint);
            const Sample c = rendered(FloatingToolID::clipboard, dark, false);
            const Sample k = rendered(FloatingToolID::kavoList, dark, false);
            const Sample m = rendered(FloatingToolID::calculator, dark, false);
            const Sample r = rendered(FloatingToolID::timer, dark, false);
            check(previous < chroma(c), step + QStringLiteral("stronger than below"),
                  [=] { return number(chroma(c)); });
            check(leans(c, fromHex(0xAA3366)) && leans(k, fromHex(0x2E8B57)) &&
                      leans(m, theme(QStringLiteral("mint")).accent()) &&
                      leans(r, theme(QStringLiteral("pink")).accent()),
                  step + QStringLiteral("each tool tinted with its own background (Clipboard "
                                        "custom, Kavo List custom, Calculator highlight, Timer "
                                        "default)"));
            const Sample t = rendered(FloatingToolID::clipboard, dark, true);
            const Sample q{t.r * t.a + c.r * (1 - t.a), t.g * t.a + c.g * (1 - t.a),
                           t.b * t.a + c.b * (1 - t.a), 1};
            check(leans(t, fromHex(0xAA3366)) && chroma(q) >= chroma(c) - 0.005,
                  step + QStringLiteral("Clipboard's title tinted the same colour, a little more"),
                  [=] {
                      return QStringLiteral("title ") + number(chroma(q)) + QStringLiteral(" vs ") +
                             number(chroma(c));
                  });
            if (dark)
                check(chroma(c) < 0.3 && luminance(c) < 0.45,
                      step + QStringLiteral("dark charcoal, tinted, not bright or saturated"),
                      [=] { return tuple(c); });
            else
                check(std::min({c.r, c.g, c.b}) > 0.68, step + QStringLiteral("pale, near-white"),
                      [=] { return tuple(c); });
            previous = chroma(c);
        }
    }
}

void pause(int milliseconds)
{
    CheckWaits::sleep(milliseconds);
    waitForDesktopSpace();
}

void closeAll()
{
    for (const FloatingToolID tool : FloatingToolIDs::allCases())
        FloatingTools::host(tool).close();
}

const QList<FloatingToolID>& shownTools()
{
    static const QList<FloatingToolID> tools{FloatingToolID::calculator, FloatingToolID::currency,
                                             FloatingToolID::clipboard, FloatingToolID::kavoList};
    return tools;
}

// Shows the four tools over a plain backdrop and marks the five pictures; the backdrop is
// handed back so that the restore can take it away.
std::unique_ptr<QWidget> captures(ClipboardModel* clipboard, std::optional<QSet<QUuid>>& kept)
{
    auto& s = settings();
    s.setPositionChoice(Position::custom(FloatingOpeningPosition::topLeft),
                        FloatingToolID::calculator);
    s.setPositionChoice(Position::custom(FloatingOpeningPosition::bottomLeft),
                        FloatingToolID::currency);
    s.setPositionChoice(Position::custom(FloatingOpeningPosition::center),
                        FloatingToolID::clipboard);
    s.setPositionChoice(Position::custom(FloatingOpeningPosition::topRight),
                        FloatingToolID::kavoList);
    if (clipboard) {
        kept.emplace();
        for (const ClipItemPtr& item : clipboard->items())
            kept->insert(item->uuid());
        clipboard->recordClip(ClipPayload::text(QStringLiteral("A plain line of copied text")),
                              false);
        clipboard->recordClip(ClipPayload::text(QStringLiteral("Another copied line")), false);
    }
    closeAll();
    for (const FloatingToolID tool : shownTools()) {
        FloatingTools::host(tool).show();
        pause(500);
    }

    auto backdrop = ColourBackdrop::make();
    if (!backdrop) {
        info(QStringLiteral("no main screen: the background pictures are not taken"));
        return nullptr;
    }

    using Look = Platform::Appearance::Override;
    for (const bool dark : {false, true}) {
        Snapshot::setLook(dark ? Look::dark : Look::light);
        ColourBackdrop::paint(*backdrop, dark);
        const QString mode = dark ? QStringLiteral("dark") : QStringLiteral("light");
        for (const int percent : {0, 50}) {
            s.setBackgroundTint(percent / 100.0);
            pause(400);
            shot(QStringLiteral("bg-") + mode + u'-' + QString::number(percent));
        }
    }
    Snapshot::setLook(Look::light);
    ColourBackdrop::paint(*backdrop, false);
    s.setBackgroundTint(0.5);
    s.setCustomBackground(fromHex(0x1E90FF), FloatingToolID::clipboard);
    pause(250);
    shot(QStringLiteral("bg-light-50-clipboard-blue"));
    return backdrop;
}

void restoreAfterCaptures(std::unique_ptr<QWidget> backdrop, ClipboardModel* clipboard,
                          const std::optional<QSet<QUuid>>& kept)
{
    Snapshot::setLook(Platform::Appearance::Override::none);
    if (backdrop)
        backdrop->hide();
    closeAll();
    if (clipboard && kept) {
        const QList<ClipItemPtr> items = clipboard->items();
        for (const ClipItemPtr& item : items)
            if (!kept->contains(item->uuid()))
                clipboard->remove(item);
    }
    for (const FloatingToolID tool : shownTools())
        settings().setPositionChoice(Position::tolvaneDefault(), tool);
}

} // namespace
} // namespace backgroundColors

void backgroundColorChecks(const SelfCheckContext& context)
{
    using namespace backgroundColors;
    const Saved saved = save();
    choiceLogic();
    tintRenders();
    std::optional<QSet<QUuid>> kept;
    auto backdrop = captures(context.clipboard, kept);
    restoreAfterCaptures(std::move(backdrop), context.clipboard, kept);
    restore(saved);
}

} // namespace FloatingCalculatorSelfTest
