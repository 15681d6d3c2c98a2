// The quick paste suite: the nine global shortcuts paste history items 2 to 10, each kind in
// its own format byte for byte, the clipboard comes back afterwards, the refusals say why, the
// shortcuts answer real key presses, the cards show their paste hints, and editing the
// shortcut table is reported and saved. No paste leaves the app: a recorder stands in for the
// paste key. The scratch history is saved at the start and put back on every way out.

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/CheckWaits.h"
#include "Clipboard/ClipCards.h"
#include "Clipboard/ClipboardModel.h"
#include "Clipboard/ClipboardMonitor.h"
#include "Clipboard/ClipboardStore.h"
#include "Clipboard/FloatingClipboardState.h"
#include "Clipboard/QuickPaste.h"
#include "Files/DesktopFixtures.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Pieces/ContentPreviewCache.h"
#include "KavoList/KavoListModel.h"
#include "Navigation/CapsuleNavigation.h"
#include "Navigation/GlobalShortcuts.h"
#include "Navigation/KeyCombo.h"
#include "Navigation/ShortcutAction.h"
#include "Platform/Appearance.h"
#include "Platform/HotKeys.h"
#include "Platform/KeyEvents.h"
#include "Platform/KeyPositions.h"
#include "Platform/Pasteboard.h"
#include "Platform/Permissions.h"
#include "Platform/Platform.h"
#include "Platform/RichText.h"
#include "SelfCheck/CheckText.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/RunnerFixtures.h"
#include "SelfCheck/SuiteConditions.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/SuiteProbes.h"
#include "SelfCheck/Suites/Suites.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QUuid>

#include <algorithm>
#include <memory>

namespace FloatingCalculatorSelfTest {

// Named, so its helpers never meet a neighbour's of the same name in a unity batch.
namespace quickPaste {
namespace {

namespace Types = Platform::PasteboardTypes;
using Kind = QuickPaste::Outcome::Kind;
const QString suiteName = QStringLiteral("quickPasteChecks");
// The user's copy: its text and a mark only it carries. The clipboard puts back the kinds a
// copy is made of (text, HTML, RTF, one picture, file URLs, secrecy marks) and no type of an
// app's own, so the mark rides on the HTML twin.
const QString mineText = QStringLiteral("What I had copied");
const QByteArray
    mineHtml("<p data-selftest=\"com.tolvane.selftest.mine 010203\">What I had copied</p>");

// One paste the recorder saw.
struct Record {
    QStringList types;
    std::optional<QString> string;
    std::optional<QByteArray> rtf;
    std::optional<QByteArray> png;
    std::optional<QByteArray> gif;
};

struct Saved {
    ClipKind kind = ClipKind::text;
    QString text;
    std::optional<QByteArray> image;
    std::optional<QByteArray> rich;
    QDateTime date;
    QUuid uuid;
};

struct Run {
    explicit Run(ClipboardModel& clipboard) : model(clipboard) {}
    ClipboardModel& model;
    std::shared_ptr<QList<Record>> records = std::make_shared<QList<Record>>();
    std::shared_ptr<QHash<QString, QByteArray>> allTypes =
        std::make_shared<QHash<QString, QByteArray>>();
    std::shared_ptr<std::optional<QString>> allString = std::make_shared<std::optional<QString>>();
    std::shared_ptr<ScriptedQuickPasteKeys> recorder;
    QByteArray rtf;
    QString richText;
    QByteArray png;
    QByteArray gif;
};

Platform::PasteboardBoard& board(const Run& run)
{
    return run.model.pasteboard();
}

FloatingToolHost& clipboardHost()
{
    return FloatingTools::host(FloatingToolID::clipboard);
}

QList<ClipItemPtr> history(const Run& run)
{
    QList<ClipItemPtr> items = run.model.container().items();
    std::stable_sort(items.begin(), items.end(), [](const ClipItemPtr& a, const ClipItemPtr& b) {
        return SuiteProbes::newestFirst(a->createdAt(), b->createdAt());
    });
    return items;
}

void setMine(const Run& run)
{
    auto& pasteboard = board(run);
    pasteboard.clearContents();
    Platform::PasteboardItem item;
    item.setString(mineText);
    item.setData(mineHtml, Types::html);
    pasteboard.writeItems({item});
}

bool isMine(const Run& run)
{
    const auto& pasteboard = board(run);
    return pasteboard.string() == mineText && pasteboard.data(Types::html) == mineHtml;
}

void writeText(const Run& run, const QString& text)
{
    board(run).clearContents();
    board(run).setString(text);
}

void removeWithText(const Run& run, const QString& text)
{
    QList<ClipItemPtr> gone;
    for (const auto& item : run.model.container().items())
        if (item->text() == text)
            gone.append(item);
    run.model.container().remove(gone);
}

// The monitor records the suite's own copies as history items; they are not the fixture's.
void tidy(const Run& run)
{
    removeWithText(run, mineText);
}

bool shown(const ClipItemPtr& item)
{
    return listFrame(clipboardHost(), QStringLiteral("clipboard.quickPaste.") +
                                          ClipCardTexts::uuidString(item->uuid()))
        .has_value();
}

void settleQueue()
{
    auto finished = std::make_shared<bool>(false);
    QuickPaste::settle([finished] { *finished = true; });
    CheckWaits::until([finished] { return *finished; }, 10000);
}

void perform(ShortcutAction action)
{
    GlobalShortcuts::shared().perform(action);
    settleQueue();
}

bool lastIs(Kind kind, const QUuid& uuid = {})
{
    const auto outcome = QuickPaste::lastOutcome();
    return outcome && outcome->kind == kind && (kind != Kind::pasted || outcome->pasted == uuid);
}

QString outcomeText()
{
    const auto outcome = QuickPaste::lastOutcome();
    if (!outcome)
        return QStringLiteral("none");
    static const QStringList names{
        QStringLiteral("pasted"),          QStringLiteral("empty"),
        QStringLiteral("secureInput"),     QStringLiteral("noAccessibility"),
        QStringLiteral("clipboardOff"),    QStringLiteral("locked"),
        QStringLiteral("privateClipboard")};
    QString text = names.value(int(outcome->kind));
    if (outcome->kind == Kind::pasted)
        text += u'(' + outcome->pasted.toString(QUuid::WithoutBraces) + u')';
    return text;
}

QString comboText(ShortcutAction action)
{
    return ShortcutActions::defaultCombo(action).display();
}

ShortcutAction quickPasteAction(int position)
{
    return ShortcutActions::quickPaste().at(position - 1);
}

// The label a card shows for the quick-paste action at `position`.
bool hasShortcutLabel(const QHash<QUuid, QuickPasteLabel>& labels, const ClipItemPtr& item,
                      const KeyCombo& combo)
{
    const auto it = labels.constFind(item->uuid());
    return it != labels.constEnd() && it->kind == QuickPasteLabel::Kind::shortcut &&
           it->display == combo.linuxText();
}

QHash<QUuid, QuickPasteLabel> labelsOf(const Run& run, const QList<ClipItemPtr>& items)
{
    return QuickPaste::labels(items, run.model);
}

void installRecorder(Run& run)
{
    const auto records = run.records;
    run.recorder = std::make_shared<ScriptedQuickPasteKeys>(
        [records](Platform::PasteboardBoard& pasteboard, std::function<void()> done) {
            records->append({pasteboard.types(), pasteboard.string(), pasteboard.data(Types::rtf),
                             pasteboard.data(Types::png),
                             pasteboard.data(ClipboardMonitor::gifType)});
            done();
        });
    QuickPasteKeys::install(run.recorder);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void recordFixture(Run& run)
{
    Platform::TextAttributes bold;
    bold.bold = true;
    bold.pointSize = 14;
    Platform::TextAttributes red;
    red.pointSize = 14;
    red.foreground = SystemColor::red;
    Platform::AttributedText rich(QStringLiteral("Bold "), bold);
    rich.append(QStringLiteral("and red"), red);
    run.rtf = Platform::RichText::writeRtf(rich);
    run.richText = rich.text();
    const QString picture =
        QDir(QDir::tempPath()).filePath(QStringLiteral("selftest-quickpaste.png"));
    DesktopFixtures::image(picture, SystemColor::orange, QStringLiteral("Quick Paste"),
                           QSize(300, 200), false);
    run.png = fileBytes(picture);
    run.gif = makeGIF();
    run.model.recordClip(ClipPayload::text(QStringLiteral("Oldest plain text")), false);
    run.model.recordClip(ClipPayload::richText(run.rtf, run.richText), false);
    run.model.recordClip(ClipPayload::image(run.png), false);
    run.model.recordClip(ClipPayload::gif(run.gif), false);
    run.model.recordClip(ClipPayload::text(QStringLiteral("Newest plain text")), false);
}

QList<ClipKind> kindsOf(const QList<ClipItemPtr>& items)
{
    QList<ClipKind> kinds;
    for (const auto& item : items)
        kinds.append(item->kind());
    return kinds;
}

void positionsAndKinds(Run& run)
{
    tidy(run);
    bool positions = true;
    for (int n = 1; n <= 9; ++n)
        positions = positions && ShortcutActions::quickPastePosition(quickPasteAction(n)) == n;
    check(positions, QStringLiteral("\u21e7\u2325\u2318"
                                    "1 \u2026 \u21e7\u2325\u2318"
                                    "9 are items 2 \u2026 10"));
    for (int position = 1; position <= 4; ++position) {
        const ShortcutAction action = quickPasteAction(position);
        run.records->clear();
        perform(action);
        const auto items = history(run);
        const ClipItemPtr item = items.value(position);
        const QString kind = item ? ClipKinds::rawValue(item->kind()) : QStringLiteral("none");
        check(item && lastIs(Kind::pasted, item->uuid()),
              comboText(action) + QStringLiteral(" pastes item %1 (").arg(position + 1) + kind +
                  u')',
              [] { return outcomeText(); });
        if (run.records->isEmpty() || !item) {
            check(false, QStringLiteral("\u2026 a paste happened"));
            continue;
        }
        const Record& record = run.records->first();
        switch (item->kind()) {
        case ClipKind::text:
            check(record.string == item->text(), QStringLiteral("\u2026 plain text exactly"),
                  [&record] { return record.string.value_or(QStringLiteral("nil")); });
            break;
        case ClipKind::image:
            check(record.png == run.png,
                  QStringLiteral("\u2026 the image, as PNG (its own format)"));
            break;
        case ClipKind::gif:
            check(record.gif == run.gif && !record.png,
                  QStringLiteral("\u2026 the GIF as a GIF (animation kept)"));
            break;
        case ClipKind::richText:
            check(
                record.rtf == run.rtf && record.string == run.richText,
                QStringLiteral("\u2026 rich text with its formatting (RTF) and a plain fallback"));
            break;
        }
        check(isMine(run), QStringLiteral("\u2026 and your clipboard is back afterwards"));
    }
    settle(1200);
}

struct FormatCase {
    QString name;
    ClipPayload payload;
    QByteArray bytes;
    QString type;
    bool rich = false;
};

QList<FormatCase> formatCases()
{
    QList<FormatCase> cases;
    const QString photo = QDir(QDir::tempPath()).filePath(QStringLiteral("qp-photo.png"));
    DesktopFixtures::image(photo, SystemColor::pink, QStringLiteral("JPEG"), QSize(320, 200),
                           false);
    QByteArray jpeg;
    if (const QImage image(photo); !image.isNull()) {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "JPEG", 80))
            jpeg.clear();
    }
    cases.append({QStringLiteral("JPEG"), ClipPayload::image(jpeg), jpeg, Types::jpeg});
    const QByteArray html(
        "<html><body><h1>Trip plan</h1><p>Book the <b>train</b> today.</p></body></html>");
    cases.append({QStringLiteral("HTML"),
                  ClipPayload::richText(html, QStringLiteral("Trip plan Book the train today.")),
                  html, Types::html, true});
    Platform::TextAttributes bold;
    bold.bold = true;
    bold.pointSize = 14;
    const QByteArray rtfd = Platform::RichText::writeRtfdContainer(
        {Platform::RichText::writeRtf(Platform::AttributedText(QStringLiteral("Bold RTFD"), bold)),
         {}});
    cases.append({QStringLiteral("RTFD"), ClipPayload::richText(rtfd, QStringLiteral("Bold RTFD")),
                  rtfd, Types::flatRtfd, true});
    return cases;
}

void formats(Run& run, const QList<QUuid>& uuids, const QList<QDateTime>& dates)
{
    const auto items = history(run);
    QList<QUuid> nowUuids;
    QList<QDateTime> nowDates;
    for (const auto& item : items) {
        nowUuids.append(item->uuid());
        nowDates.append(item->createdAt());
    }
    check(nowUuids == uuids && nowDates == dates,
          QStringLiteral("no new entries, no reordering, no changed dates"));

    const auto allTypes = run.allTypes;
    const auto allString = run.allString;
    QuickPasteKeys::install(std::make_shared<ScriptedQuickPasteKeys>(
        [allTypes, allString](Platform::PasteboardBoard& pasteboard, std::function<void()> done) {
            allTypes->clear();
            for (const QString& type : pasteboard.types())
                allTypes->insert(type, pasteboard.data(type).value_or(QByteArray()));
            *allString = pasteboard.string();
            done();
        }));
    // Qt writes no HEIC here: that case has no picture to paste and is told, not judged.
    info(QStringLiteral("no HEIC encoder on this system: the HEIC case is left out"));
    for (const FormatCase& c : formatCases()) {
        run.model.recordClip(c.payload, false);
        run.model.recordClip(ClipPayload::text(QStringLiteral("newest ") + c.name), false);
        perform(quickPasteAction(1));
        check(allTypes->value(c.type) == c.bytes && allTypes->contains(c.type),
              QStringLiteral("Quick Paste keeps ") + c.name + QStringLiteral(" as ") + c.type +
                  QStringLiteral(", byte for byte"),
              [allTypes] {
                  return QStringLiteral("types ") + CheckText::quotedList(allTypes->keys());
              });
        if (c.rich)
            check(allTypes->contains(Types::rtf) && allString->has_value() &&
                      !(*allString)->isEmpty(),
                  QStringLiteral("\u2026 with an RTF copy and plain text for other apps"));
        else
            check(!allTypes->contains(Types::png),
                  QStringLiteral("\u2026 never relabelled as PNG"));
        removeWithText(run, QStringLiteral("newest ") + c.name);
        if (const auto own = history(run).value(0))
            run.model.container().remove(own);
    }
    QuickPasteKeys::install(run.recorder);

    const QByteArray html = formatCases().at(1).bytes;
    const auto htmlText = ContentPreviewCache::attributed(
        html, QStringLiteral("qp-html-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (!htmlText) {
        check(false, QStringLiteral("the floating preview reads HTML"));
    } else {
        const QString plain = htmlText->text();
        check(SuiteProbes::scanStyles(*htmlText).bold && !plain.contains(u'<') &&
                  plain.contains(QStringLiteral("Trip plan")),
              QStringLiteral("the floating preview shows HTML formatting (bold, no tags)"),
              [plain] { return plain; });
    }
    const QByteArray rtfd = formatCases().at(2).bytes;
    const auto rtfdText = ContentPreviewCache::attributed(
        rtfd, QStringLiteral("qp-rtfd-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (!rtfdText)
        check(false, QStringLiteral("the floating preview reads RTFD"));
    else
        check(rtfdText->text().contains(QStringLiteral("Bold RTFD")),
              QStringLiteral("\u2026 and RTFD"));
    setMine(run);
    settle(1200);
}

bool anyShortcutLabel(const QHash<QUuid, QuickPasteLabel>& labels)
{
    return std::any_of(labels.begin(), labels.end(), [](const QuickPasteLabel& label) {
        return label.kind == QuickPasteLabel::Kind::shortcut;
    });
}

void refusals(Run& run)
{
    tidy(run);
    run.records->clear();
    for (int position = 5; position <= 9; ++position) {
        const ShortcutAction action = quickPasteAction(position);
        perform(action);
        check(lastIs(Kind::empty),
              comboText(action) + QStringLiteral(": an empty position does nothing"));
    }
    check(run.records->isEmpty() && isMine(run),
          QStringLiteral("\u2026 nothing pasted, clipboard untouched"));

    ScriptedQuickPasteConditions::use().secureInput = true;
    perform(quickPasteAction(1));
    check(lastIs(Kind::secureInput) && run.records->isEmpty() && isMine(run),
          QStringLiteral("secure input (password field): nothing is pasted"));
    ScriptedQuickPasteConditions::use().secureInput = false;
    ScriptedQuickPasteConditions::use().trusted = false;
    perform(quickPasteAction(1));
    check(lastIs(Kind::noAccessibility) && run.records->isEmpty(),
          QStringLiteral("no Accessibility permission: nothing is pasted"));
    check(!anyShortcutLabel(labelsOf(run, history(run))),
          QStringLiteral("\u2026 and no Quick Paste labels promise a paste"));

    ScriptedQuickPasteConditions::use().trusted = true;
    QuickPasteKeys::install(nullptr);
    perform(quickPasteAction(1));
    check(lastIs(Kind::privateClipboard) && isMine(run) && labelsOf(run, history(run)).isEmpty(),
          QStringLiteral("isolated build (private clipboard): never pastes the wrong thing, shows "
                         "no labels (not even \u2318V)"));

    QuickPasteKeys::install(run.recorder);
    run.records->clear();
    GlobalShortcuts::shared().perform(quickPasteAction(2));
    GlobalShortcuts::shared().perform(quickPasteAction(1));
    GlobalShortcuts::shared().perform(quickPasteAction(4));
    settleQueue();
    const auto& r = *run.records;
    check(r.size() == 3 && r[0].png == run.png && r[1].gif == run.gif &&
              r[2].string == QStringLiteral("Oldest plain text"),
          QStringLiteral("three quick presses paste three items, in order"));
    check(isMine(run), QStringLiteral("\u2026 and your clipboard is back"));

    QuickPasteKeys::install(std::make_shared<ScriptedQuickPasteKeys>(
        [](Platform::PasteboardBoard& pasteboard, std::function<void()> done) {
            pasteboard.clearContents();
            pasteboard.setString(QStringLiteral("Copied meanwhile"));
            done();
        }));
    perform(quickPasteAction(1));
    settle(1200);
    check(board(run).string() == QStringLiteral("Copied meanwhile"),
          QStringLiteral("a copy made during a paste isn't overwritten"));
    const auto items = history(run);
    const auto copies = std::count_if(items.begin(), items.end(), [](const ClipItemPtr& item) {
        return item->text() == QStringLiteral("Copied meanwhile");
    });
    check(!items.isEmpty() && items.first()->text() == QStringLiteral("Copied meanwhile") &&
              copies == 1,
          QStringLiteral("\u2026 and is recorded once, as usual"));
    removeWithText(run, QStringLiteral("Copied meanwhile"));
    QuickPasteKeys::install(run.recorder);
    setMine(run);
    settle(1200);
}

// A key press typed on the keyboard, as the window system sees it.
void pressReal(const KeyCombo& combo)
{
    using Mod = Platform::KeyEvents::Modifier;
    int modifiers = 0;
    if (combo.modifiers & Platform::HotKeyModifier::command)
        modifiers |= Mod::super;
    if (combo.modifiers & Platform::HotKeyModifier::option)
        modifiers |= Mod::alt;
    if (combo.modifiers & Platform::HotKeyModifier::shift)
        modifiers |= Mod::shift;
    if (combo.modifiers & Platform::HotKeyModifier::control)
        modifiers |= Mod::control;
    Platform::keyEvents().post(
        Platform::KeyPositions::usLabel(combo.keyCode).value_or(QString()).toLower(), modifiers);
    CheckWaits::sleep(500);
    settleQueue();
}

QString statusText(const std::optional<GlobalShortcuts::Status>& status)
{
    return status ? status->rawValue() : QStringLiteral("none");
}

bool isActive(ShortcutAction action)
{
    const auto status = GlobalShortcuts::shared().status(action);
    return status && status->kind == GlobalShortcuts::Status::Kind::active;
}

void realPresses(Run& run)
{
    tidy(run);
    check(!clipboardHost().isVisible() && !CapsuleNavigation::shared().isOpen(),
          QStringLiteral("(Tolvane's windows are all closed)"));
    bool all = true;
    for (const ShortcutAction action : ShortcutActions::quickPaste())
        all = all && isActive(action);
    check(all, QStringLiteral("all nine Quick Paste shortcuts registered with macOS"), [] {
        QStringList parts;
        for (const ShortcutAction action : ShortcutActions::quickPaste())
            parts.append(ShortcutActions::rawValue(action) + u'=' +
                         statusText(GlobalShortcuts::shared().status(action)));
        return parts.join(u' ');
    });
    if (!Platform::permissions().isAccessibilityTrusted() || !all) {
        info(QStringLiteral("no Accessibility permission: real key presses skipped"));
        return;
    }
    for (const int position : {1, 3, 4}) {
        const ShortcutAction action = quickPasteAction(position);
        run.records->clear();
        pressReal(ShortcutActions::defaultCombo(action));
        const ClipItemPtr item = history(run).value(position);
        check(item && lastIs(Kind::pasted, item->uuid()) && run.records->size() == 1,
              QStringLiteral("pressing ") + comboText(action) +
                  QStringLiteral(" on the keyboard pastes item %1").arg(position + 1),
              [&run] {
                  QStringList fired;
                  const auto& pressed = GlobalShortcuts::shared().fired();
                  for (const auto each : pressed.mid(std::max<qsizetype>(0, pressed.size() - 3)))
                      fired.append(ShortcutActions::rawValue(each));
                  return QStringLiteral("outcome ") + outcomeText() + QStringLiteral(" seen ") +
                         QString::number(run.records->size()) + QStringLiteral(" fired ") +
                         CheckText::quotedList(fired) + QStringLiteral(" secure ") +
                         text(Platform::keyEvents().isSecureInputActive());
              });
    }
}

QList<ClipItemPtr> historyLabels(Run& run)
{
    for (int i = 0; i < 6; ++i)
        run.model.recordClip(ClipPayload::text(QStringLiteral("Extra item %1").arg(i)), false);
    const QList<ClipItemPtr> list = history(run);
    auto labels = labelsOf(run, list);
    bool numbered = list.size() >= 11;
    for (int i = 1; i <= 9 && numbered; ++i)
        numbered =
            hasShortcutLabel(labels, list[i], ShortcutActions::defaultCombo(quickPasteAction(i)));
    check(numbered, QStringLiteral("labels \u2325\u21e7\u2318"
                                   "1\u2026"
                                   "9 on items 2 \u2026 10"));
    check(list.size() >= 11 && !labels.contains(list[10]->uuid()),
          QStringLiteral("item 11 has no label"));
    check(!list.isEmpty() && !labels.contains(list[0]->uuid()),
          QStringLiteral("item 1 shows no \u2318V while something else is on the clipboard"));
    if (list.size() < 11)
        return list;
    writeText(run, list[0]->text());
    labels = labelsOf(run, list);
    check(labels.contains(list[0]->uuid()) &&
              labels.value(list[0]->uuid()).kind == QuickPasteLabel::Kind::commandV,
          QStringLiteral("\u2026 and \u2318V once it is what's on the clipboard"));
    writeText(run, list[3]->text());
    labels = labelsOf(run, list);
    check(!labels.contains(list[0]->uuid()) &&
              hasShortcutLabel(labels, list[3], ShortcutActions::defaultCombo(quickPasteAction(3))),
          QStringLiteral("an older item put back on the clipboard: no \u2318V on item 1 (\u2318V "
                         "would paste the older one); that item keeps its own shortcut"));
    writeText(run, list[0]->text());
    FloatingClipboardState::shared().setSearch(QString());
    FloatingClipboardState::shared().setCategory(KavoListCategory::all);
    FloatingToolSettings::shared().setPositionChoice(
        FloatingToolSettings::PositionChoice::custom(FloatingOpeningPosition::center),
        FloatingToolID::clipboard);
    FloatingTestFrames::removeAll(QStringLiteral("clipboard."));
    clipboardHost().show();
    settle(1200);
    return list;
}

void hints(Run& run, const QList<ClipItemPtr>& list)
{
    const FloatingPanel* panel = clipboardHost().panel();
    bool all = panel && panel->contentView() && list.size() >= 11;
    for (int i = 0; i < 6 && all; ++i)
        all = shown(list[i]);
    check(all,
          QStringLiteral("the list shows the labels (\u2318V on item 1, then \u2325\u21e7\u2318"
                         "1 \u2026)"));
    if (list.size() < 11)
        return;
    setMine(run);
    settle(1200);
    tidy(run);
    settle(400);
    check(!shown(list[0]) && shown(list[1]),
          QStringLiteral("something else copied: item 1's \u2318V goes at once; the others stay"));
    writeText(run, list[0]->text());
    settle(1200);
    check(shown(list[0]), QStringLiteral("\u2026 and comes back when it's on the clipboard again"));
    const auto card = listFrame(clipboardHost(), QStringLiteral("clipboard.card.1"));
    const auto hint = listFrame(clipboardHost(), QStringLiteral("clipboard.quickPaste.") +
                                                     ClipCardTexts::uuidString(list[1]->uuid()));
    check(card && hint && hint->maxX() > card->maxX() - 30 && hint->height < 20,
          QStringLiteral("\u2026 small, at the right of its entry"),
          [&] { return text(hint) + QStringLiteral(" in ") + text(card); });
    using Look = Platform::Appearance::Override;
    for (const Look look : {Look::dark, Look::light}) {
        Platform::appearance().setOverride(look);
        settle(400);
        shot(QStringLiteral("quickpaste-labels-") +
             (look == Look::dark ? QStringLiteral("dark") : QStringLiteral("light")));
    }
    Platform::appearance().setOverride(Look::none);

    auto& state = FloatingClipboardState::shared();
    const auto labels = labelsOf(run, list);
    const qsizetype imageIndex =
        std::find_if(list.begin(), list.end(),
                     [](const ClipItemPtr& item) { return item->kind() == ClipKind::image; }) -
        list.begin();
    state.setCategory(KavoListCategory::images);
    settle(600);
    if (imageIndex >= 1 && imageIndex <= 9) {
        const ShortcutAction action = quickPasteAction(int(imageIndex));
        check(shown(list[imageIndex]) &&
                  hasShortcutLabel(labels, list[imageIndex], ShortcutActions::defaultCombo(action)),
              QStringLiteral("filtered to Images, the image keeps its own global label (") +
                  comboText(action) +
                  QStringLiteral(", not \u2318V or \u2325\u21e7\u2318"
                                 "1)"));
    } else {
        check(false, QStringLiteral("filtered to Images, the image keeps its own global label"));
    }
    shot(QStringLiteral("quickpaste-filtered"));
    state.setCategory(KavoListCategory::all);
    state.setSearch(QStringLiteral("Extra item 2"));
    settle(600);
    const qsizetype extraIndex =
        std::find_if(list.begin(), list.end(),
                     [](const ClipItemPtr& item) {
                         return item->text() == QStringLiteral("Extra item 2");
                     }) -
        list.begin();
    const ShortcutAction third = quickPasteAction(3);
    check(extraIndex == 3 && shown(list[extraIndex]) &&
              !listFrame(clipboardHost(), QStringLiteral("clipboard.card.1")),
          QStringLiteral("searching shows one result with its global label (") + comboText(third) +
              u')');
    run.records->clear();
    perform(third);
    check(!run.records->isEmpty() && run.records->first().string == QStringLiteral("Extra item 2"),
          QStringLiteral("\u2026 and that shortcut pastes exactly that item"));
    state.setSearch(QString());
    settle(400);
    run.records->clear();
    perform(quickPasteAction(9));
    check(lastIs(Kind::pasted, list[9]->uuid()), QStringLiteral("\u2325\u21e7\u2318"
                                                                "9 pastes the 10th newest of 11"));
}

// Registers `combo` as another program would; true when the system gave it.
std::optional<Platform::HotKeyRef> takeAsAnotherApp(quint32 id, quint32 keyCode, quint32 modifiers)
{
    return Platform::hotKeys().registerHotKey(Platform::testSignature, id, keyCode, modifiers);
}

void release(const std::optional<Platform::HotKeyRef>& ref)
{
    if (ref)
        Platform::hotKeys().unregisterHotKey(*ref);
}

QString quotedMessage(ShortcutAction action, const QString& none = QString())
{
    const auto status = GlobalShortcuts::shared().status(action);
    return u'"' + (status ? status->message().value_or(none) : none) + u'"';
}

void editing(Run& run, const QList<ClipItemPtr>& list)
{
    using Status = GlobalShortcuts::Status;
    namespace Mod = Platform::HotKeyModifier;
    auto& shortcuts = GlobalShortcuts::shared();
    const ShortcutAction one = quickPasteAction(1);
    const KeyCombo custom{35, Mod::control | Mod::option | Mod::command};
    shortcuts.set(custom, one);
    settle(500);
    check(isActive(one) && list.size() >= 11 &&
              hasShortcutLabel(labelsOf(run, history(run)), list[1], custom),
          QStringLiteral("a customised shortcut (\u2303\u2325\u2318P) shows as the label"));
    if (Platform::permissions().isAccessibilityTrusted() && isActive(one) && list.size() >= 11) {
        run.records->clear();
        pressReal(custom);
        check(!run.records->isEmpty() && run.records->first().string == list[1]->text(),
              QStringLiteral("\u2026 and pasting with it works"));
    }
    const ShortcutAction two = quickPasteAction(2);
    shortcuts.setEnabled(false, two);
    settle(600);
    const auto twoStatus = shortcuts.status(two);
    check(twoStatus && twoStatus->kind == Status::Kind::disabled && list.size() >= 11 &&
              !shown(list[2]) && !labelsOf(run, history(run)).contains(list[2]->uuid()),
          QStringLiteral("a turned-off shortcut: no label"), [&] {
              return QStringLiteral("status ") + statusText(shortcuts.status(two)) +
                     QStringLiteral(" shown ") + text(list.size() >= 11 && shown(list[2])) +
                     QStringLiteral(" labelled ") +
                     text(list.size() >= 11 &&
                          labelsOf(run, history(run)).contains(list[2]->uuid()));
          });
    const KeyCombo twoCombo = ShortcutActions::defaultCombo(two);
    const auto freed = takeAsAnotherApp(8, twoCombo.keyCode, twoCombo.modifiers);
    check(freed.has_value(),
          QStringLiteral(
              "\u2026 and its combination is released (pressing it does nothing in Tolvane)"));
    release(freed);

    const ShortcutAction three = quickPasteAction(3);
    shortcuts.set(KeyCombo{18, Mod::option | Mod::command}, three);
    const auto threeStatus = shortcuts.status(three);
    check(threeStatus && threeStatus->kind == Status::Kind::duplicate &&
              threeStatus->other == ShortcutAction::calculator &&
              isActive(ShortcutAction::calculator),
          QStringLiteral("Calculator's \u2325\u2318"
                         "1 is refused: ") +
              quotedMessage(three));
    settle(600);
    check(list.size() >= 11 && !shown(list[3]),
          QStringLiteral("\u2026 and that item shows no label"));

    const ShortcutAction six = quickPasteAction(6);
    shortcuts.set(KeyCombo{9, Mod::command}, six);
    const auto sixStatus = shortcuts.status(six);
    check(sixStatus && sixStatus->kind == Status::Kind::reserved &&
              sixStatus->name == QStringLiteral("Paste"),
          QStringLiteral("\u2318V can't be taken \u2014 ordinary paste stays macOS's: ") +
              quotedMessage(six));
    const auto paste = takeAsAnotherApp(7, 9, Mod::command);
    check(paste.has_value(), QStringLiteral("\u2026 Tolvane never registers \u2318V"));
    release(paste);

    const ShortcutAction four = quickPasteAction(4);
    const HotkeyChoice choice = run.model.hotkeyChoice();
    shortcuts.set(KeyCombo{HotkeyChoices::keyCode(choice), HotkeyChoices::modifiers(choice)}, four);
    const auto fourStatus = shortcuts.status(four);
    check(!fourStatus || !(fourStatus->kind == Status::Kind::usedBy &&
                           fourStatus->name ==
                               QStringLiteral("opening Clipboard History (Clipboard settings)")),
          QStringLiteral(
              "the old \u2318\u21e7V Clipboard hot key no longer holds its combination: ") +
              quotedMessage(four, QStringLiteral("active")));

    const ShortcutAction five = quickPasteAction(5);
    const auto held = takeAsAnotherApp(9, 38, Mod::control | Mod::option | Mod::command);
    shortcuts.set(KeyCombo{38, Mod::control | Mod::option | Mod::command}, five);
    const auto fiveStatus = shortcuts.status(five);
    check(fiveStatus && fiveStatus->kind == Status::Kind::unavailable,
          QStringLiteral("a combination another app holds is reported: ") + quotedMessage(five));
    release(held);

    const auto saved = savedShortcuts();
    const auto first = saved.constFind(ShortcutActions::rawValue(one));
    const auto second = saved.constFind(ShortcutActions::rawValue(two));
    check(first != saved.constEnd() && first->combo && first->combo->keyCode == 35 &&
              first->combo->modifiers == 0x1900 && second != saved.constEnd() && !second->enabled,
          QStringLiteral("assignments are saved (kept across restarts)"));
    shortcuts.restoreDefaults();
    settle(400);
}

void restore(Run& run, const QList<ClipItemPtr>& list, int kavoCountAtStart,
             const KavoListModel& kavoList)
{
    bool all = true;
    for (const ShortcutAction action : ShortcutActions::quickPaste())
        all = all && isActive(action);
    for (const ShortcutAction action : ShortcutActions::tools())
        all = all && isActive(action);
    check(all, QStringLiteral("Restore Defaults: Quick Paste and every tool shortcut working"));
    check(list.size() >= 11 && shown(list[2]) && shown(list[3]),
          QStringLiteral("labels come back"));
    const int now = int(kavoList.items().size());
    check(now == kavoCountAtStart, QStringLiteral("Kavo List unchanged"),
          [=] { return QStringLiteral("%1 \u2192 %2").arg(kavoCountAtStart).arg(now); });
    QList<QUuid> listed;
    QList<QUuid> current;
    for (const auto& item : list)
        listed.append(item->uuid());
    for (const auto& item : history(run))
        current.append(item->uuid());
    check(current == listed, QStringLiteral("the history is exactly as it was after every paste"));
}

} // namespace
} // namespace quickPaste

void quickPasteChecks(const SelfCheckContext& context)
{
    using namespace quickPaste;
    // Its own record, whichever other files a unity build puts before this one.
    using quickPaste::Saved;
    if (!context.clipboard || !context.kavoList) {
        check(false, QStringLiteral("the clipboard and Kavo List can be reached"));
        return;
    }
    // The suite replaces the history for a while: only ever a scratch one.
    if (!FloatingTools::isIsolated() || !AppStoreOverride::isOverridden()) {
        check(false, QStringLiteral("the quick paste suite runs on a scratch store"));
        return;
    }
    Run run(*context.clipboard);
    for (const FloatingToolID tool : FloatingToolIDs::allCases())
        FloatingTools::host(tool).close();
    GlobalShortcuts::shared().restoreDefaults();
    settle(400);

    // Every stored field of every item, pins included, comes back on any way out. The bytes
    // are read now: a removed item has none left to read.
    QList<Saved> saved;
    QList<bool> pins;
    for (const auto& item : run.model.container().items()) {
        saved.append({item->kind(), item->text(), item->imageData(), item->richTextData(),
                      item->createdAt(), item->uuid()});
        pins.append(item->isStarred());
    }
    run.model.container().remove(QList<ClipItemPtr>(run.model.container().items()));
    const int kavoCount = int(context.kavoList->items().size());
    const auto tidyUp = qScopeGuard([&run, saved, pins] {
        clipboardHost().close();
        QuickPasteKeys::install(nullptr);
        QuickPasteConditions::install(nullptr);
        Platform::appearance().setOverride(Platform::Appearance::Override::none);
        FloatingClipboardState::shared().setSearch(QString());
        FloatingClipboardState::shared().setCategory(KavoListCategory::all);
        GlobalShortcuts::shared().restoreDefaults();
        run.model.container().remove(QList<ClipItemPtr>(run.model.container().items()));
        QList<ClipItemPtr> back;
        for (qsizetype i = 0; i < saved.size(); ++i) {
            const Saved& s = saved[i];
            const QByteArray image = s.image.value_or(QByteArray());
            ClipItemPtr item = s.kind == ClipKind::image ? ClipItem::makeImage(image)
                               : s.kind == ClipKind::gif ? ClipItem::makeGif(image)
                               : s.kind == ClipKind::richText
                                   ? ClipItem::makeRichText(s.rich.value_or(QByteArray()), s.text)
                                   : ClipItem::makeText(s.text);
            item->setCreatedAt(s.date);
            item->setUuid(s.uuid);
            item->setStarred(pins.value(i));
            back.append(item);
        }
        run.model.container().insert(back);
        board(run).clearContents();
    });

    recordFixture(run);
    QList<QUuid> uuids;
    QList<QDateTime> dates;
    for (const auto& item : history(run)) {
        uuids.append(item->uuid());
        dates.append(item->createdAt());
    }
    QList<ClipKind> expected{ClipKind::text, ClipKind::gif, ClipKind::image, ClipKind::richText,
                             ClipKind::text};
    if (const auto value = SuiteFixtures::value(suiteName, QStringLiteral("history kinds"))) {
        expected.clear();
        for (const auto& raw : value->toArray())
            if (const auto kind = ClipKinds::fromRawValue(raw.toString()))
                expected.append(*kind);
    }
    const auto kinds = kindsOf(history(run));
    check(kinds == expected,
          QStringLiteral("history: plain, GIF, image, rich, plain (newest first)"),
          [kinds] { return kindsText(kinds); });
    ScriptedQuickPasteConditions::use().trusted = true;
    ScriptedQuickPasteConditions::use().secureInput = false;
    installRecorder(run);
    setMine(run);
    settle(1200);

    positionsAndKinds(run);
    formats(run, uuids, dates);
    refusals(run);
    realPresses(run);
    const QList<ClipItemPtr> list = historyLabels(run);
    hints(run, list);
    editing(run, list);
    restore(run, list, kavoCount, *context.kavoList);
}

} // namespace FloatingCalculatorSelfTest
