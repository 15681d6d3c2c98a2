// The clipboard and Kavo List suite: the collection window's history, previews, filters,
// click-through and title bars; saving to Kavo List and the Kavo List tab; the window's
// opening positions, retention and a large history drawn lazily; its shortcut and older entry
// points; a second Space. It empties both scratch stores at its start and on every way out.

#include "AppSupport/AppStoreOverride.h"
#include "Clipboard/ClipboardModel.h"
#include "Clipboard/ClipboardPanelController.h"
#include "Clipboard/ClipboardStore.h"
#include "Clipboard/FloatingClipboardState.h"
#include "Files/DesktopFixtures.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingHitRegions.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingToolSurroundings.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Pieces/CollectionTabs.h"
#include "Floating/Pieces/ContentPreviewCache.h"
#include "Floating/Pieces/RichTextPreview.h"
#include "KavoList/FloatingKavoListState.h"
#include "KavoList/KavoListModel.h"
#include "KavoList/KavoListStore.h"
#include "Navigation/CapsuleNavigation.h"
#include "Navigation/GlobalShortcuts.h"
#include "Platform/Appearance.h"
#include "Platform/Clock.h"
#include "Platform/Pasteboard.h"
#include "Platform/Platform.h"
#include "Platform/RichText.h"
#include "Platform/Screens.h"
#include "Platform/Spaces.h"
#include "SelfCheck/CheckText.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/RunnerFixtures.h"
#include "SelfCheck/SuiteConditions.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/SuiteProbes.h"
#include "SelfCheck/Suites/Suites.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace FloatingCalculatorSelfTest {

// Named, so its helpers never meet a neighbour's of the same name in a unity batch.
namespace clipboardAndKavoList {
namespace {

using Position = FloatingOpeningPosition;
using PositionChoice = FloatingToolSettings::PositionChoice;
constexpr double margin = FloatingToolHost::contentMargin;
const QString suiteName = QStringLiteral("clipboardAndKavoListChecks");

FloatingToolHost& host()
{
    return FloatingTools::host(FloatingToolID::clipboard);
}

std::optional<Platform::ScreenRect> frameOf(const QString& id)
{
    return listFrame(host(), id);
}

void dropCards()
{
    FloatingTestFrames::removeAll(QStringLiteral("clipboard.card"));
}

void showOrBringForward()
{
    if (host().isVisible())
        host().bringForward();
    else
        host().show();
}

// The names the checks give the positions (the settings call one of them "Below the Bar").
QString positionTitle(Position position)
{
    return position == Position::belowMenuBar ? QStringLiteral("Below Menu Bar")
                                              : FloatingOpeningPositions::title(position);
}

QString categoryTitle(KavoListCategory category)
{
    switch (category) {
    case KavoListCategory::all:
        return QStringLiteral("All");
    case KavoListCategory::text:
        return QStringLiteral("Text");
    case KavoListCategory::images:
        return QStringLiteral("Images");
    case KavoListCategory::gifs:
        return QStringLiteral("GIFs");
    }
    return {};
}

// The capsules of every category under `prefix`, while the window has its panel.
bool capsules(const QString& prefix)
{
    if (!host().panel() || !host().panel()->contentView())
        return false;
    for (const auto category : allKavoListCategories)
        if (!frameOf(prefix + rawValue(category)))
            return false;
    return true;
}

void emptyStores(ClipboardModel& clipboard, KavoListModel& kavoList)
{
    const QList<ClipItemPtr> clips = clipboard.container().items();
    clipboard.container().remove(clips);
    const QList<TextReplacement> items = kavoList.items();
    for (const auto& item : items)
        kavoList.remove(item);
}

// Newest first.
QList<ClipItemPtr> history(const ClipboardModel& clipboard)
{
    QList<ClipItemPtr> items = clipboard.container().items();
    std::stable_sort(items.begin(), items.end(), [](const ClipItemPtr& a, const ClipItemPtr& b) {
        return SuiteProbes::newestFirst(a->createdAt(), b->createdAt());
    });
    return items;
}

std::optional<ClipItemPtr> firstOfKind(const QList<ClipItemPtr>& items, ClipKind kind)
{
    return firstWhere(items, [kind](const ClipItemPtr& item) { return item->kind() == kind; });
}

KavoListCategory categoryOf(const TextReplacement& item)
{
    if (item.kind == ReplacementKind::text)
        return KavoListCategory::text;
    return item.isGIF() ? KavoListCategory::gifs : KavoListCategory::images;
}

struct Fixture {
    QByteArray rich;
    QString richText;
    QByteArray gif;
};

Fixture recordHistory(ClipboardModel& clipboard)
{
    Platform::TextAttributes heading;
    heading.bold = true;
    heading.pointSize = 15;
    Platform::TextAttributes body;
    body.pointSize = 13;
    Platform::TextAttributes black = body;
    black.foreground = QColor(Qt::black);
    Platform::TextAttributes red = body;
    red.italic = true;
    red.foreground = SystemColor::red;
    Platform::AttributedText report(QStringLiteral("Quarterly report\n"), heading);
    report.append(QStringLiteral("Revenue is "), black);
    report.append(QStringLiteral("up 12%"), red);
    report.append(QStringLiteral(" this quarter.\nSecond paragraph."), body);

    Fixture fixture{Platform::RichText::writeRtf(report), report.text(), makeGIF()};
    QStringList sentences;
    for (int i = 0; i < 12; ++i)
        sentences.append(QStringLiteral("This is a long paragraph that should wrap naturally "
                                        "across several lines in the floating list."));
    const QString picture = QDir(QDir::tempPath()).filePath(QStringLiteral("selftest-clip.png"));
    DesktopFixtures::image(picture, SystemColor::teal, QStringLiteral("Copied image"),
                           QSize(800, 500), false);
    QFile file(picture);
    const QByteArray png = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();

    clipboard.recordClip(ClipPayload::text(QStringLiteral("Plain clipboard text")), false);
    clipboard.recordClip(ClipPayload::text(sentences.join(u' ')), false);
    clipboard.recordClip(ClipPayload::richText(fixture.rich, fixture.richText), false);
    clipboard.recordClip(ClipPayload::image(png), false);
    clipboard.recordClip(ClipPayload::gif(fixture.gif), false);
    return fixture;
}

// The history's kinds, unless the run's fixture file replaces the order they are expected in.
QList<ClipKind> expectedKinds()
{
    QList<ClipKind> kinds{ClipKind::gif, ClipKind::image, ClipKind::richText, ClipKind::text,
                          ClipKind::text};
    if (const auto value = SuiteFixtures::value(suiteName, QStringLiteral("history kinds"))) {
        kinds.clear();
        for (const auto& raw : value->toArray())
            if (const auto kind = ClipKinds::fromRawValue(raw.toString()))
                kinds.append(*kind);
    }
    return kinds;
}

void richTextChecks(const Fixture& fixture)
{
    const auto parsed =
        ContentPreviewCache::attributed(fixture.rich, QStringLiteral("selftest-rich"));
    if (!parsed) {
        check(false, QStringLiteral("rich text parsed"));
        return;
    }
    const auto style = SuiteProbes::scanStyles(*parsed);
    check(style.bold && style.italic && style.red && parsed->text().contains(u'\n'),
          QStringLiteral("rich text keeps bold, italic, colour and paragraphs"));
    const auto adapted = RichTextPreview::adapted(*parsed, true);
    const auto colours =
        SuiteProbes::scanForegrounds(adapted, QApplication::palette().color(QPalette::WindowText));
    check(!colours.black && colours.red,
          QStringLiteral("plain black text follows the appearance; the red stays red"));
}

void openingAndLayout()
{
    check(host().isVisible(), QStringLiteral("Clipboard opens as a floating panel"));
    const FloatingPanel* panel = host().panel();
    check(panel && (panel->windowFlags() & Qt::FramelessWindowHint),
          QStringLiteral("no title bar or window frame"));
    // The widget that takes the panel's keys once it holds the keyboard.
    const QWidget* focus = panel ? panel->focusWidget() : nullptr;
    check(panel && qobject_cast<const QLineEdit*>(focus) && panel->isAncestorOf(focus),
          QStringLiteral("the search field has keyboard focus"), [focus] {
              return QStringLiteral("focus ") +
                     (focus ? QString::fromLatin1(focus->metaObject()->className())
                            : QStringLiteral("none")) +
                     QStringLiteral("; ") + windowDiagnostics();
          });
}

bool sizedToContent(const Platform::ScreenRect& composition)
{
    const auto screens = Platform::screens().screens();
    const double height = screens.isEmpty() ? 1000 : screens.first().visibleFrame.height;
    const bool ok = composition.width < 460 && composition.height < height;
    check(ok, QStringLiteral("sized to its content"),
          [composition] { return CheckText::frame(composition); });
    return ok;
}

void cardSizes()
{
    const auto longCard = frameOf(QStringLiteral("clipboard.card.3"));
    const auto plainCard = frameOf(QStringLiteral("clipboard.card.4"));
    check(longCard && plainCard && longCard->height > plainCard->height + 40 &&
              longCard->height < 260,
          QStringLiteral("a long paragraph wraps to a readable preview (8 lines at most)"),
          [&] { return text(longCard); });
    const auto image = frameOf(QStringLiteral("clipboard.card.1"));
    const auto gif = frameOf(QStringLiteral("clipboard.card.0"));
    check(image && gif && image->height > 120 && gif->height > 70,
          QStringLiteral("images and GIFs show at useful sizes"),
          [&] { return text(image) + u' ' + text(gif); });
}

void appearanceShots(const QString& prefix)
{
    using Look = Platform::Appearance::Override;
    for (const Look look : {Look::dark, Look::light}) {
        Platform::appearance().setOverride(look);
        settle(700);
        shot(prefix + (look == Look::dark ? QStringLiteral("dark") : QStringLiteral("light")));
    }
    Platform::appearance().setOverride(Look::none);
}

void categoriesAndSearch(const QList<ClipItemPtr>& historyList)
{
    auto& state = FloatingClipboardState::shared();
    dropCards();
    check(allCategoryCapsulesRecorded(),
          QStringLiteral("Clipboard has the All \u00b7 Text \u00b7 Images \u00b7 GIFs capsules"));
    const std::pair<KavoListCategory, int> counts[] = {{KavoListCategory::text, 3},
                                                       {KavoListCategory::images, 1},
                                                       {KavoListCategory::gifs, 1},
                                                       {KavoListCategory::all, 5}};
    for (const auto& [category, count] : counts) {
        dropCards();
        state.setCategory(category);
        settle(600);
        const int shown = clipCards();
        check(shown == count,
              QStringLiteral("Clipboard %1: %2 entries").arg(categoryTitle(category)).arg(count),
              [shown] { return QString::number(shown); });
    }
    state.setCategory(KavoListCategory::text);
    settle(400);
    QList<QDateTime> dates;
    for (const auto& item : historyList)
        if (item->kind() == ClipKind::text || item->kind() == ClipKind::richText)
            dates.append(item->createdAt());
    QList<QDateTime> sorted = dates;
    std::stable_sort(sorted.begin(), sorted.end(), SuiteProbes::newestFirst);
    check(dates == sorted, QStringLiteral("newest first within a category"));
    dropCards();
    state.setSearch(QStringLiteral("revenue"));
    settle(500);
    check(clipCards() == 1, QStringLiteral("search within Text finds the rich-text report"));
    dropCards();
    state.setCategory(KavoListCategory::images);
    settle(500);
    check(clipCards() == 0, QStringLiteral("the same search in Images finds nothing"));
    state.setSearch(QString());
    state.setCategory(KavoListCategory::gifs);
    settle(500);
    shot(QStringLiteral("clipboard-gifs"));
    state.setCategory(KavoListCategory::all);
    settle(400);
}

void clicksAndTitleBars(const ClipboardModel& clipboard, ClipboardHistoryLimit limit,
                        const Platform::ScreenRect& composition)
{
    check(clipboard.container().items().size() == 5 && clipboard.historyLimit() == limit,
          QStringLiteral("filtering leaves the history and its retention limit unchanged"));
    const FloatingPanel* panel = host().panel();
    const QWidget* content = panel ? panel->contentView() : nullptr;
    bool through = false;
    if (content) {
        const QRectF primary = Platform::screens().primaryQtGeometry();
        const QPointF centre = content->mapFromGlobal(Platform::ScreenSpace::toQt(
            Platform::ScreenPoint{composition.midX(), composition.midY()}, primary));
        const QPointF corner(4, content->height() - 4);
        through = panel->regions().contains(centre) && !panel->regions().contains(corner);
    }
    check(through, QStringLiteral("clicks go through outside the panel's objects"),
          [content] { return content ? QString() : QStringLiteral("no panel"); });
    titleBarTakesTheMouse(host(), QStringLiteral("Clipboard"));

    FloatingCollectionsState::shared().setTab(CollectionTab::kavoList);
    showOrBringForward();
    settle(800);
    titleBarTakesTheMouse(host(), QStringLiteral("Kavo List"));
    FloatingCollectionsState::shared().setTab(CollectionTab::clipboard);
    showOrBringForward();
    settle(500);

    auto& currency = FloatingTools::host(FloatingToolID::currency);
    currency.show();
    settle(800);
    titleBarTakesTheMouse(currency, QStringLiteral("Currency"));
    currency.close();
    settle(300);
    auto& calculator = FloatingTools::host(FloatingToolID::calculator);
    calculator.show();
    settle(800);
    check(host().isVisible(),
          QStringLiteral("Clipboard stays open when another window takes focus"));
    calculator.close();
    settle(300);
}

struct Saved {
    std::optional<TextReplacement> rich;
};

Saved saveToKavoList(const ClipboardModel& clipboard, KavoListModel& kavoList,
                     const QList<ClipItemPtr>& historyList, const Fixture& fixture)
{
    const qint64 changes = clipboard.pasteboard().changeCount();
    const auto rich = firstOfKind(historyList, ClipKind::richText);
    check(rich && kavoList.save(**rich) == KavoListModel::SaveResult::saved,
          QStringLiteral("Save to Kavo List"));
    check(rich && kavoList.save(**rich) == KavoListModel::SaveResult::alreadySaved,
          QStringLiteral("saving the same content again doesn't duplicate it"));
    if (const auto image = firstOfKind(historyList, ClipKind::image))
        kavoList.save(**image);
    if (const auto gif = firstOfKind(historyList, ClipKind::gif))
        kavoList.save(**gif);
    check(clipboard.pasteboard().changeCount() == changes,
          QStringLiteral("saving never touches the clipboard"));
    check(clipboard.container().items().size() == 5,
          QStringLiteral("the entry stays in Clipboard History"));

    const QList<TextReplacement> list = kavoList.items();
    Saved saved{
        firstWhere(list, [](const TextReplacement& item) { return SuiteProbes::isRich(item); })};
    check(saved.rich && saved.rich->phrase == fixture.richText && saved.rich->shortcut.isEmpty(),
          QStringLiteral("the saved item keeps its formatting and needs no shortcut"));
    QSet<KavoListCategory> categories;
    for (const auto& item : list)
        categories.insert(categoryOf(item));
    check(categories == QSet<KavoListCategory>{KavoListCategory::text, KavoListCategory::images,
                                               KavoListCategory::gifs},
          QStringLiteral("Kavo List sorts saved items into Text, Images and GIFs"));
    const auto gif = firstWhere(list, [](const TextReplacement& item) { return item.isGIF(); });
    check(gif && gif->imageData == fixture.gif,
          QStringLiteral("the GIF is kept byte for byte (it still animates and pastes as a GIF)"));
    return saved;
}

bool kavoCard(int index)
{
    return frameOf(QStringLiteral("kavolist.card.%1").arg(index)).has_value();
}

void kavoListTab()
{
    auto& state = FloatingKavoListState::shared();
    state.setCategory(KavoListCategory::all);
    state.setSearch(QString());
    FloatingCollectionsState::shared().setTab(CollectionTab::kavoList);
    showOrBringForward();
    settle(1200);
    check(host().isVisible() && FloatingCollectionsState::shared().tab() == CollectionTab::kavoList,
          QStringLiteral("Kavo List opens as its tab of the floating window"));
    check(capsules(QStringLiteral("kavolist.category.")),
          QStringLiteral(
              "All \u00b7 Text \u00b7 Images \u00b7 GIFs capsules under the search field"));
    appearanceShots(QStringLiteral("kavolist-"));
    state.setCategory(KavoListCategory::gifs);
    settle(500);
    check(kavoCard(0) && !kavoCard(1), QStringLiteral("GIFs shows only the GIF"));
    state.setCategory(KavoListCategory::text);
    state.setSearch(QStringLiteral("quarterly"));
    settle(500);
    check(kavoCard(0) && !kavoCard(1), QStringLiteral("search works within the chosen category"));
    state.setSearch(QStringLiteral("nothing like this"));
    settle(400);
    check(!kavoCard(0), QStringLiteral("a search with no matches shows none"));
    state.setSearch(QString());
    state.setCategory(KavoListCategory::all);
}

void kavoListEditing(KavoListModel& kavoList, Saved& saved, const TextReplacement& seeded)
{
    if (saved.rich) {
        saved.rich->name = QStringLiteral("Q3 report");
        kavoList.edit(*saved.rich);
    }
    check(saved.rich && saved.rich->displayName() == QStringLiteral("Q3 report") &&
              saved.rich->matches(QStringLiteral("Q3")),
          QStringLiteral("renaming, and finding by name"));
    if (saved.rich) {
        saved.rich->shortcut = QStringLiteral("qrep");
        kavoList.edit(*saved.rich);
    }
    check(saved.rich && kavoList.shortcutInUse(QStringLiteral("omw"), saved.rich->id),
          QStringLiteral("a shortcut already used elsewhere is flagged"));
    const auto expansion = kavoList.expandedReplacement(QStringLiteral("qrep"));
    if (expansion && expansion->kind == ReplacementExpansion::Kind::paste && saved.rich) {
        auto& board =
            Platform::pasteboard().named(QStringLiteral("tolvane.selftest.expansion.") +
                                         QUuid::createUuid().toString(QUuid::WithoutBraces));
        board.clearContents();
        expansion->write(board);
        const QByteArray rich = saved.rich->richTextData.value_or(QByteArray());
        const QString type = RichTextFormats::typeIdentifier(RichTextFormats::detect(rich));
        check(board.data(type).value_or(QByteArray()) == rich &&
                  board.string() == saved.rich->phrase,
              QStringLiteral("a shortcut added later expands, with its formatting"));
        board.clearContents();
    } else {
        check(false, QStringLiteral("shortcut expands"));
    }
    const auto seededNow = firstWhere(
        kavoList.items(), [&seeded](const TextReplacement& item) { return item.id == seeded.id; });
    check(seededNow && seededNow->shortcut == QStringLiteral("omw") &&
              kavoList.expandedReplacement(QStringLiteral("omw")).has_value(),
          QStringLiteral("existing shortcut assignments are untouched"));
    const auto still = [](const TextReplacement& item) {
        return item.kind == ReplacementKind::image && !item.isGIF();
    };
    const QList<TextReplacement> list = kavoList.items();
    if (const auto image = firstWhere(list, still))
        kavoList.remove(*image);
    settle(400);
    check(!anyWhere(kavoList.items(), still), QStringLiteral("delete"));
}

void positionChecks()
{
    auto& settings = FloatingToolSettings::shared();
    host().show();
    settle(800);
    for (const Position position :
         {Position::center, Position::belowMenuBar, Position::topLeft, Position::topRight,
          Position::bottomLeft, Position::bottomRight}) {
        settings.setPositionChoice(PositionChoice::custom(position), FloatingToolID::clipboard);
        host().applyPositionPreference();
        settle(900);
        const QString name = QStringLiteral("Clipboard at ") + positionTitle(position);
        const FloatingPanel* panel = host().panel();
        const auto screen = FloatingToolSettings::screenWithPointer();
        if (!panel || !screen) {
            check(false, name, [] { return QStringLiteral("no panel or screen"); });
            continue;
        }
        const auto composition = panel->frame().insetBy(margin, margin);
        const auto visible = screen->visibleFrame;
        const auto expected = FloatingOpeningPositions::origin(
            position, {composition.width, composition.height}, visible, 16);
        const auto grown = visible.insetBy(-0.5, -0.5);
        const bool inside = composition.x >= grown.x && composition.y >= grown.y &&
                            composition.maxX() <= grown.maxX() &&
                            composition.maxY() <= grown.maxY();
        check(std::hypot(composition.x - expected.x, composition.y - expected.y) < 2 && inside,
              name, [composition] { return CheckText::frame(composition); });
        if (position == Position::belowMenuBar) {
            check(within(composition.midX(), visible.midX(), 1.5) &&
                      within(composition.maxY(), visible.maxY() - 8, 1.5),
                  QStringLiteral("Clipboard Below Menu Bar: centred, just under the menu bar"),
                  [composition] { return CheckText::frame(composition); });
            shot(QStringLiteral("clipboard-below-menu-bar"));
        }
    }
    settings.setPositionChoice(PositionChoice::tolvaneDefault(), FloatingToolID::clipboard);
    host().applyPositionPreference();
    settle(600);
    check(host().isVisible(), QStringLiteral("Clipboard at Tolvane Default"));
    check(host().panel() && host().panel()->isMovable(),
          QStringLiteral("Clipboard can be dragged as one composition"));

    const auto before = host().compositionFrame();
    FloatingCollectionsState::shared().setTab(CollectionTab::kavoList);
    showOrBringForward();
    settle(800);
    const auto now = host().compositionFrame();
    check(&FloatingTools::host(FloatingToolID::kavoList) == &host() && now &&
              SuiteProbes::samePlace(*now, before),
          QStringLiteral("Kavo List opens in the same window, at the same place"));
    FloatingCollectionsState::shared().setTab(CollectionTab::clipboard);
    showOrBringForward();
    host().close();
    settle(400);

    const auto offered = [](FloatingToolID tool) {
        return FloatingOpeningPositions::belowMenuBarTools().contains(tool);
    };
    check(offered(FloatingToolID::clipboard) && offered(FloatingToolID::kavoList) &&
              !offered(FloatingToolID::calculator) && !offered(FloatingToolID::currency),
          QStringLiteral(
              "Below Menu Bar is offered for Clipboard, Kavo List, Keyboard and Mouse only"));
}

void choicesApart()
{
    auto& settings = FloatingToolSettings::shared();
    settings.setGlobalPosition(Position::bottomLeft);
    settings.setPositionChoice(PositionChoice::custom(Position::belowMenuBar),
                               FloatingToolID::clipboard);
    settings.setPositionChoice(PositionChoice::tolvaneDefault(), FloatingToolID::kavoList);
    FloatingTools::host(FloatingToolID::clipboard).show();
    FloatingTools::host(FloatingToolID::kavoList).show();
    settle(1200);
    const auto composition = host().compositionFrame();
    const auto screen = FloatingToolSettings::screenWithPointer();
    if (!composition || !screen) {
        check(false, QStringLiteral("Clipboard's own Below Menu Bar choice applies"),
              [] { return QStringLiteral("no panel or screen"); });
    } else {
        const auto visible = screen->visibleFrame;
        check(within(composition->maxY(), visible.maxY() - 8, 1.5),
              QStringLiteral("Clipboard's own Below Menu Bar choice applies"));
        check(composition->minX() < visible.midX() && composition->minY() < visible.midY(),
              QStringLiteral("Kavo List still follows the Tolvane Default (Bottom Left)"),
              [composition] { return CheckText::frame(*composition); });
    }
    FloatingTools::host(FloatingToolID::clipboard).close();
    FloatingTools::host(FloatingToolID::kavoList).close();
    settle(400);
}

void retentionAndLargeHistory(ClipboardModel& clipboard, KavoListModel& kavoList,
                              ClipboardHistoryLimit remembered)
{
    const auto smallest = *SuiteProbes::smallestLimit(ClipboardHistoryLimits::allCases);
    const int count = ClipboardHistoryLimits::count(smallest);
    clipboard.setHistoryLimit(smallest);
    for (int i = 0; i < count + 20; ++i)
        clipboard.recordClip(ClipPayload::text(QStringLiteral("Bulk %1").arg(i)), false);
    check(clipboard.container().items().size() == count,
          QStringLiteral("the configured retention limit (%1) still applies").arg(count));
    clipboard.setHistoryLimit(remembered);

    clipboard.setHistoryLimit(*SuiteProbes::largestLimit(ClipboardHistoryLimits::allCases));
    for (int i = 0; i < 400; ++i)
        clipboard.recordClip(ClipPayload::text(QStringLiteral("Large history entry %1 ").arg(i) +
                                               QStringLiteral("lorem ipsum ").repeated(i % 20)),
                             false);
    QList<TextReplacement> phrases;
    const QDateTime now = Platform::clock().now();
    for (int i = 0; i < 300; ++i)
        phrases.append(
            TextReplacement::text(QString(), QStringLiteral("Saved phrase %1").arg(i), now));
    kavoList.container().insert(phrases);

    const qint64 decodes =
        ContentPreviewCache::textDecodes() + ContentPreviewCache::thumbnailDecodes();
    const qint64 started = Platform::clock().monotonicMilliseconds();
    FloatingTools::host(FloatingToolID::clipboard).show();
    FloatingTools::host(FloatingToolID::kavoList).show();
    settle(1500);
    int shown = 0;
    for (int i = 0; i < 400; ++i)
        if (FloatingTestFrames::frame(QStringLiteral("clipboard.card.%1").arg(i)))
            ++shown;
    const double seconds = (Platform::clock().monotonicMilliseconds() - started) / 1000.0 - 1.5;
    info(QStringLiteral("large: clipboard %1 entries, kavo list %2 items, opened in %3 s")
             .arg(clipboard.container().items().size())
             .arg(kavoList.items().size())
             .arg(QString::number(seconds, 'f', 2)));
    check(shown >= 1 && shown <= 39,
          QStringLiteral("a large history renders only the entries on screen (%1)").arg(shown));
    check(ContentPreviewCache::textDecodes() + ContentPreviewCache::thumbnailDecodes() - decodes <
              20,
          QStringLiteral("previews are decoded only for what's shown"));
    FloatingTools::host(FloatingToolID::clipboard).close();
    FloatingTools::host(FloatingToolID::kavoList).close();
    settle(400);
}

void shortcutAndEntryPoints(ClipboardModel& clipboard, ClipboardHistoryLimit remembered)
{
    auto& shortcuts = GlobalShortcuts::shared();
    auto& tabs = FloatingCollectionsState::shared();
    clipboard.setHistoryLimit(remembered);
    shortcuts.perform(ShortcutAction::clipboard);
    settle(1000);
    check(host().isVisible(), QStringLiteral("\u2325\u23186 opens Clipboard & Kavo List"));
    CapsuleNavigation::shared().show(true);
    settle(500);
    const auto capsule = navFrame(QStringLiteral("nav.clipboard"));
    check(!capsule, QStringLiteral("the navigation knows Clipboard is open"),
          [capsule] { return text(capsule); });
    CapsuleNavigation::shared().dismiss();
    shortcuts.perform(ShortcutAction::clipboard);
    settle(600);
    check(!host().isVisible(), QStringLiteral("\u2325\u23186 again hides it"));
    tabs.setTab(CollectionTab::kavoList);
    shortcuts.perform(ShortcutAction::clipboard);
    settle(1000);
    check(host().isVisible() && tabs.tab() == CollectionTab::kavoList,
          QStringLiteral("\u2325\u23186 reopens it on the tab last used (Kavo List)"));
    shortcuts.perform(ShortcutAction::clipboard);
    settle(600);
    check(!host().isVisible(), QStringLiteral("\u2325\u23186 again hides it"));
    tabs.setTab(CollectionTab::clipboard);
    ClipboardPanelController::shared().toggleCentered();
    settle(1000);
    check(host().isVisible(),
          QStringLiteral(
              "the old Clipboard entry points (menu bar icon, hot key) open the floating one"));
    host().close();
    settle(400);
}

// False when the window has no panel, which ends the suite.
bool spaces(ClipboardModel& clipboard)
{
    host().show();
    settle(1000);
    FloatingPanel* first = host().panel();
    if (!first) {
        check(false, QStringLiteral("Clipboard has a panel to take to another Space"));
        return false;
    }
    // X11 has no per-Space collection behaviour: the panel moves to the active desktop when
    // shown and is never sticky, which is what opening "on that Space only" means here.
    check(
        host().opensOverFullScreen() && Platform::spaces().isOnActiveSpace(first),
        QStringLiteral(
            "Clipboard opens over a full-screen app too, on that Space only (not on every Space)"));
    check(host().opensOverFullScreen() &&
              !FloatingTools::host(FloatingToolID::calculator).opensOverFullScreen(),
          QStringLiteral("Clipboard & Kavo List open right over a full-screen app; the other tools "
                         "wait for the desktop"));
    const auto firstFrame = first->frame();
    FloatingToolSpaces::install(std::make_shared<ScriptedFloatingToolSpaces>(
        [first](const QWidget* window) { return window != first; }));
    host().adoptCurrentSpace();
    GlobalShortcuts::shared().perform(ShortcutAction::clipboard);
    settle(1000);
    check(host().allPanels().size() == 2 && host().panel() != first &&
              first->frame() == firstFrame && first->isVisible(),
          QStringLiteral("on another Space Clipboard opens separately; the first stays put"));
    clipboard.recordClip(ClipPayload::text(QStringLiteral("Shared across Spaces")), false);
    const auto newest = history(clipboard);
    check(!newest.isEmpty() && newest.first()->text() == QStringLiteral("Shared across Spaces"),
          QStringLiteral("both presentations read the one history (no copies)"));
    host().close();
    settle(300);
    FloatingToolSpaces::install(std::make_shared<ScriptedFloatingToolSpaces>(
        [first](const QWidget* window) { return window == first; }));
    host().adoptCurrentSpace();
    host().close();
    settle(300);
    FloatingToolSpaces::install(nullptr);
    host().adoptCurrentSpace();
    return true;
}

} // namespace
} // namespace clipboardAndKavoList

void clipboardAndKavoListChecks(const SelfCheckContext& context)
{
    using namespace clipboardAndKavoList;
    if (!context.clipboard || !context.kavoList) {
        check(false, QStringLiteral("the clipboard and Kavo List can be reached"));
        return;
    }
    // The suite empties both stores: only ever the scratch ones.
    if (!FloatingTools::isIsolated() || !AppStoreOverride::isOverridden()) {
        check(false, QStringLiteral("the clipboard and Kavo List suite runs on a scratch store"));
        return;
    }
    ClipboardModel& clipboard = *context.clipboard;
    KavoListModel& kavoList = *context.kavoList;
    auto& settings = FloatingToolSettings::shared();

    for (const FloatingToolID tool : FloatingToolIDs::allCases())
        FloatingTools::host(tool).close();
    settle(400);
    emptyStores(clipboard, kavoList);
    const ClipboardHistoryLimit remembered = clipboard.historyLimit();
    const Position rememberedPosition = settings.globalPosition();
    // Whatever way the suite ends, nothing it set outlives it.
    const auto tidy = qScopeGuard([&] {
        FloatingToolSpaces::install(nullptr);
        Platform::appearance().setOverride(Platform::Appearance::Override::none);
        FloatingClipboardState::shared().setCategory(KavoListCategory::all);
        FloatingClipboardState::shared().setSearch(QString());
        FloatingKavoListState::shared().setCategory(KavoListCategory::all);
        FloatingKavoListState::shared().setSearch(QString());
        FloatingCollectionsState::shared().setTab(CollectionTab::clipboard);
        host().close();
        host().adoptCurrentSpace();
        emptyStores(clipboard, kavoList);
        clipboard.setHistoryLimit(remembered);
        settings.setGlobalPosition(rememberedPosition);
        settings.setPositionChoice(PositionChoice::tolvaneDefault(), FloatingToolID::clipboard);
        settings.setPositionChoice(PositionChoice::tolvaneDefault(), FloatingToolID::kavoList);
    });

    const TextReplacement seeded = kavoList.add(TextReplacement::text(
        QStringLiteral("omw"), QStringLiteral("On my way!"), Platform::clock().now()));
    const Fixture fixture = recordHistory(clipboard);
    const QList<ClipItemPtr> historyList = history(clipboard);
    QList<ClipKind> kinds;
    for (const auto& item : historyList)
        kinds.append(item->kind());
    check(kinds == expectedKinds(),
          QStringLiteral("clipboard history newest first (GIF, image, rich text, long, plain)"),
          [kinds] { return kindsText(kinds); });
    richTextChecks(fixture);
    settings.setPositionChoice(PositionChoice::custom(Position::center), FloatingToolID::clipboard);
    host().show();
    settle(1400);

    openingAndLayout();
    const auto composition = frameOf(QStringLiteral("clipboard.composition"));
    if (!composition) {
        check(false, QStringLiteral("clipboard composition"));
        return;
    }
    sizedToContent(*composition);
    cardSizes();
    appearanceShots(QStringLiteral("clipboard-"));
    categoriesAndSearch(historyList);
    clicksAndTitleBars(clipboard, remembered, *composition);

    Saved saved = saveToKavoList(clipboard, kavoList, historyList, fixture);
    kavoListTab();
    kavoListEditing(kavoList, saved, seeded);
    positionChecks();
    choicesApart();
    settings.setGlobalPosition(rememberedPosition);
    retentionAndLargeHistory(clipboard, kavoList, remembered);
    shortcutAndEntryPoints(clipboard, remembered);
    spaces(clipboard);
}

} // namespace FloatingCalculatorSelfTest
