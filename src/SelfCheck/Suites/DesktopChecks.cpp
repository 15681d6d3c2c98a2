// The Desktop suite: the tool pointed at a scratch folder of known files must sort them into
// its five categories, newest first, follow additions, renames, deletions and moves file by
// file, open on its capsules alone and draw its previews through the thumbnail service.

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/CheckWaits.h"
#include "FileKit/AtomicFile.h"
#include "Files/DesktopFixtures.h"
#include "Files/FileActions.h"
#include "Files/FileCard.h"
#include "Files/FileCategory.h"
#include "Files/FileDrag.h"
#include "Files/FileEntry.h"
#include "Files/FileThumbnails.h"
#include "Files/FloatingDesktopState.h"
#include "Files/QuickLookSource.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/Pasteboard.h"
#include "Platform/Platform.h"
#include "SelfCheck/CheckText.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/Suites.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QMimeData>
#include <QVariant>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <memory>

#include <sys/stat.h>

namespace FloatingCalculatorSelfTest {

// Named, so its helpers never meet a neighbour's of the same name in a unity batch.
namespace desktop {
namespace {

const QString fixtureFolderName = QStringLiteral("SelftestDesktop");
const QString elsewhereFolderName = QStringLiteral("SelftestElsewhere");
const QString codeFixture = QStringLiteral("script.py");

// Polls every 0.1 s without waiting for the desktop between polls, and asks once more at the
// end, so a condition that comes true on the last tick still counts.
bool waitFor(const std::function<bool()>& condition, int timeoutMilliseconds)
{
    CheckWaits::until(condition, timeoutMilliseconds, 100);
    return condition();
}

QStringList fileNames(const FolderIndex& index, FileCategory category)
{
    QStringList names;
    for (const FileEntry& entry : index.entries(category))
        names.append(entry.name);
    return names;
}

QString countsText(const FolderIndex& index)
{
    QStringList pieces;
    for (const FileCategory category : FileSource::desktopCategories())
        pieces.append(FileCategories::title(category) + u'=' +
                      QString::number(index.count(category)));
    return pieces.join(u' ');
}

void writeText(const QString& path, const QString& text)
{
    FileKit::replace(path, text.toUtf8());
}

void writeData(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(data);
}

// The letter as a word processor saves it: the 14 pt sans-serif of the system, no document
// settings beyond the font table.
QByteArray letterRtf()
{
    return QByteArrayLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Sans;}}"
                             "\\f0\\fs28 Dear reader,\\par\nThis is a test letter.}");
}

// The end record of an empty ZIP archive.
QByteArray emptyZip()
{
    QByteArray data("\x50\x4B\x05\x06", 4);
    data.append(18, '\0');
    return data;
}

// The files a run of the suite starts from; a run's fixture file may give other PDF names
// (written in order, a pause after each but the last) so a broken order shows.
QStringList pdfFixtures()
{
    QStringList names{QStringLiteral("Report A.pdf"), QStringLiteral("Invoice.pdf"),
                      QStringLiteral("Menu.pdf")};
    if (const auto value =
            SuiteFixtures::value(QStringLiteral("desktopChecks"), QStringLiteral("pdf order"))) {
        names.clear();
        for (const auto& name : value->toArray())
            names.append(name.toString());
    }
    return names;
}

void writeFixtures(const QDir& folder)
{
    const QStringList pdfs = pdfFixtures();
    for (qsizetype i = 0; i < pdfs.size(); ++i) {
        DesktopFixtures::pdf(folder.filePath(pdfs.at(i)), QFileInfo(pdfs.at(i)).baseName());
        // The index orders by the date a file was added, which has whole seconds on some
        // file systems.
        if (i + 1 < pdfs.size())
            CheckWaits::sleep(1100);
    }
    const QSize picture(640, 420);
    DesktopFixtures::image(folder.filePath(QStringLiteral("Holiday.png")), QColor(48, 176, 199),
                           QStringLiteral("Holiday"), picture, false);
    DesktopFixtures::image(folder.filePath(QStringLiteral("Logo.jpg")), QColor(255, 149, 0),
                           QStringLiteral("Logo"), picture, true);
    DesktopFixtures::image(folder.filePath(QStringLiteral("Chart.png")), QColor(52, 199, 89),
                           QStringLiteral("Chart"), picture, false);
    const QColor indigo(88, 86, 214);
    for (const QString& name : {QStringLiteral("Screenshot 2026-11-15 at 09.41.12.png"),
                                QStringLiteral("Screen Shot 2020-01-01 at 10.00.00.png")})
        DesktopFixtures::image(folder.filePath(name), indigo, QStringLiteral("Screenshot"),
                               DesktopFixtures::screenshotSize, false);
    DesktopFixtures::screenshot(folder.filePath(QStringLiteral("capture.png")), true);
    DesktopFixtures::movie(folder.filePath(QStringLiteral("Clip.mov")), QColor(255, 45, 85));
    DesktopFixtures::movie(folder.filePath(QStringLiteral("Short.mp4")), QColor(175, 82, 222));
    writeText(folder.filePath(QStringLiteral("Notes.txt")),
              QStringLiteral("Shopping list\n- milk\n- bread"));
    writeData(folder.filePath(QStringLiteral("Letter.rtf")), letterRtf());
    writeText(folder.filePath(QStringLiteral("Readme.md")),
              QStringLiteral("# Readme\nSome *markdown*."));
    writeText(folder.filePath(QStringLiteral("Budget.csv")),
              QStringLiteral("item,amount\nrent,1000\nfood,300"));
    folder.mkdir(QStringLiteral("Folder"));
    writeData(folder.filePath(QStringLiteral("Archive.zip")), emptyZip());
    writeText(folder.filePath(codeFixture), QStringLiteral("print(1)"));
    writeText(folder.filePath(QStringLiteral("data.json")), QStringLiteral("{}"));
    writeText(folder.filePath(QStringLiteral(".hidden.txt")), QStringLiteral("hidden"));
}

bool anyBeginsWith(const QStringList& names, const QString& prefix)
{
    for (const QString& name : names)
        if (name.startsWith(prefix))
            return true;
    return false;
}

void indexing(const FolderIndex& index)
{
    check(index.status() == FolderIndex::Status::ready, QStringLiteral("Desktop folder indexed"));
    info(QStringLiteral("desktop counts ") + countsText(index));
    check(index.count(FileCategory::pdfs) == 3 && index.count(FileCategory::images) == 3 &&
              index.count(FileCategory::screenshots) == 3 &&
              index.count(FileCategory::movies) == 2 && index.count(FileCategory::documents) == 4,
          QStringLiteral("five categories classified (3 PDFs, 3 images, 3 screenshots, 2 "
                         "movies, 4 documents)"),
          [&] { return countsText(index); });
    const QStringList screenshots = fileNames(index, FileCategory::screenshots);
    check(screenshots.contains(QStringLiteral("capture.png")),
          QStringLiteral("screenshot found by its metadata (kMDItemIsScreenCapture)"));
    check(anyBeginsWith(screenshots, QStringLiteral("Screenshot ")) &&
              anyBeginsWith(screenshots, QStringLiteral("Screen Shot ")),
          QStringLiteral("screenshots found by filename when there's no metadata"));
    bool shotAmongImages = false;
    for (const QString& name : fileNames(index, FileCategory::images))
        shotAmongImages = shotAmongImages || name.contains(QStringLiteral("creen")) ||
                          name == QStringLiteral("capture.png");
    check(!shotAmongImages, QStringLiteral("screenshots are not also Images"));
    const QStringList leftOut{QStringLiteral("Folder"), QStringLiteral("Archive.zip"), codeFixture,
                              QStringLiteral("data.json"), QStringLiteral(".hidden.txt")};
    bool listed = false;
    for (const FileEntry& entry : index.entries())
        listed = listed || leftOut.contains(entry.name);
    check(!listed, QStringLiteral("folders, archives, code, JSON and hidden files left out"));
    const QStringList pdfs = fileNames(index, FileCategory::pdfs);
    check(pdfs == QStringList{QStringLiteral("Menu.pdf"), QStringLiteral("Invoice.pdf"),
                              QStringLiteral("Report A.pdf")},
          QStringLiteral("newest first"), [=] { return CheckText::quotedList(pdfs); });
}

void liveUpdates(const QDir& folder, const QString& store)
{
    const FolderIndex& index = FloatingDesktopState::shared().index();
    const int baseline = index.fullScans();
    const QString added = folder.filePath(QStringLiteral("New.pdf"));
    const QString renamed = folder.filePath(QStringLiteral("Renamed.pdf"));
    DesktopFixtures::pdf(added, QStringLiteral("New"));
    check(waitFor(
              [&] {
                  const auto pdfs = index.entries(FileCategory::pdfs);
                  return !pdfs.isEmpty() && pdfs.first().name == QStringLiteral("New.pdf");
              },
              4000),
          QStringLiteral("a new file appears, first, without reopening"));
    QFile::rename(added, renamed);
    check(waitFor(
              [&] {
                  const QStringList pdfs = fileNames(index, FileCategory::pdfs);
                  return pdfs.contains(QStringLiteral("Renamed.pdf")) &&
                         !pdfs.contains(QStringLiteral("New.pdf"));
              },
              4000),
          QStringLiteral("a renamed file updates in place (no duplicate, no stale entry)"));
    QFile::remove(renamed);
    check(waitFor([&] { return index.count(FileCategory::pdfs) == 3; }, 4000),
          QStringLiteral("a deleted file disappears"));
    const QDir elsewhere(QDir(store).filePath(elsewhereFolderName));
    QDir().mkpath(elsewhere.path());
    QFile::remove(elsewhere.filePath(QStringLiteral("Logo.jpg")));
    QFile::rename(folder.filePath(QStringLiteral("Logo.jpg")),
                  elsewhere.filePath(QStringLiteral("Logo.jpg")));
    check(waitFor([&] { return index.count(FileCategory::images) == 2; }, 4000),
          QStringLiteral("a file moved off the Desktop disappears"));
    check(index.fullScans() == baseline && index.incrementalUpdates() > 0,
          QStringLiteral("updates are per file, not full re-listings"), [&] {
              return QStringLiteral("full scans %1→%2, updates %3")
                  .arg(baseline)
                  .arg(index.fullScans())
                  .arg(index.incrementalUpdates());
          });
}

void openingAndPreviews()
{
    FloatingDesktopState& state = FloatingDesktopState::shared();
    FloatingToolHost& host = FloatingTools::host(FloatingToolID::desktop);
    // The thumbnail counter covers the whole run; only the category views' own requests may
    // make the previews check pass.
    const int before = FileThumbnails::requests();
    FloatingToolSettings::shared().setEdgeChoice(
        FloatingToolSettings::EdgeChoice::custom(FloatingCollectionEdge::top),
        FloatingToolID::desktop);
    host.show();
    settle(1200);
    check(host.isVisible(), QStringLiteral("Desktop opens"));
    check(!state.selectedCategory().has_value(),
          QStringLiteral("opens on the category capsules alone"));
    shot(QStringLiteral("desktop-capsules-top"));
    for (const FileCategory category : FileSource::desktopCategories()) {
        state.select(category);
        settle(1400);
        shot(QStringLiteral("desktop-") + FileCategories::rawValue(category) +
             QStringLiteral("-top"));
    }
    const int requested = FileThumbnails::requests() - before;
    check(requested > 0,
          QStringLiteral("previews come from Quick Look (%1 requested)").arg(requested));
}

// ---- Placement and layout ------------------------------------------------------------------

using Rect = Platform::ScreenRect;

const QList<FloatingCollectionEdge> edges{
    FloatingCollectionEdge::top, FloatingCollectionEdge::bottom, FloatingCollectionEdge::left,
    FloatingCollectionEdge::right};

QString edgeName(FloatingCollectionEdge edge)
{
    switch (edge) {
    case FloatingCollectionEdge::top:
        return QStringLiteral("Top");
    case FloatingCollectionEdge::bottom:
        return QStringLiteral("Bottom");
    case FloatingCollectionEdge::left:
        return QStringLiteral("Left");
    case FloatingCollectionEdge::right:
        return QStringLiteral("Right");
    }
    return {};
}

bool holds(const Rect& outer, const Rect& inner)
{
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() &&
           inner.minY() >= outer.minY() && inner.maxY() <= outer.maxY();
}

Rect united(const Rect& a, const Rect& b)
{
    const double x = std::min(a.minX(), b.minX());
    const double y = std::min(a.minY(), b.minY());
    return {x, y, std::max(a.maxX(), b.maxX()) - x, std::max(a.maxY(), b.maxY()) - y};
}

// The panel's distance from the screen edge it sits on, measured on its drawn frame.
bool anchored(FloatingCollectionEdge edge, const Rect& frame, const Rect& visible, double within)
{
    switch (edge) {
    case FloatingCollectionEdge::top:
        return std::abs(frame.maxY() - (visible.maxY() - 16)) < within;
    case FloatingCollectionEdge::bottom:
        return std::abs(frame.minY() - (visible.minY() + 16)) < within;
    case FloatingCollectionEdge::left:
        return std::abs(frame.minX() - (visible.minX() + 16)) < within;
    case FloatingCollectionEdge::right:
        return std::abs(frame.maxX() - (visible.maxX() - 16)) < within;
    }
    return false;
}

std::optional<Rect> part(const QString& name)
{
    return listFrame(FloatingTools::host(FloatingToolID::desktop),
                     QStringLiteral("desktop.") + name);
}

bool captureRecorded()
{
    const auto& recorded = FloatingTestFrames::instances();
    const auto found = recorded.find(QStringLiteral("desktop.capture"));
    return found != recorded.end() && !found->second.empty();
}

void settleLayout()
{
    FloatingTools::host(FloatingToolID::desktop).applyPositionPreference();
    settle(1300);
}

void setEdge(FloatingCollectionEdge edge)
{
    FloatingToolSettings::shared().setEdgeChoice(FloatingToolSettings::EdgeChoice::custom(edge),
                                                 FloatingToolID::desktop);
}

void fullLayoutPass(FloatingCollectionEdge edge, FileCategory category, bool firstOfEdge)
{
    FloatingDesktopState& state = FloatingDesktopState::shared();
    FloatingToolHost& host = FloatingTools::host(FloatingToolID::desktop);
    if (firstOfEdge)
        setEdge(edge);
    if (state.selectedCategory() != category)
        state.select(category);
    settleLayout();
    const auto screen = FloatingToolSettings::screenWithPointer();
    const auto composition = host.compositionFrame();
    if (!host.panel() || !screen || !composition) {
        check(false, QStringLiteral("desktop frame"));
        return;
    }
    const Rect frame = *composition;
    const Rect visible = screen->visibleFrame;
    const bool horizontal = FloatingCollectionEdges::isHorizontal(edge);
    const QString label =
        edgeName(edge) + QStringLiteral(" (") + FileCategories::title(category) + u')';
    const auto frameText = [=] { return CheckText::frame(frame); };
    check(anchored(edge, frame, visible, 1), QStringLiteral("Desktop anchored at ") + label,
          frameText);
    check(holds(visible.insetBy(15, 15), frame),
          QStringLiteral("Desktop fits on screen at ") + label, frameText);
    if (const auto objects = visibleObjects(host))
        check(holds(visible.insetBy(-0.5, -0.5), *objects),
              QStringLiteral("every Desktop card on screen at ") + label);
    if (horizontal)
        check(frame.height < frame.width, QStringLiteral("row at ") + label, frameText);
    else
        check(frame.width * 0.8 < frame.height, QStringLiteral("column at ") + label, frameText);
    if (category == FileCategory::screenshots)
        check(captureRecorded(),
              QStringLiteral("Capture shown with Screenshots at ") + edgeName(edge));
    const auto controls = part(QStringLiteral("controls"));
    const auto capsules = part(QStringLiteral("capsules"));
    const auto gallery = part(QStringLiteral("gallery"));
    if (!controls || !capsules || !gallery) {
        check(false, QStringLiteral("Desktop parts found at ") + label);
    } else {
        const Rect c = *controls;
        const Rect k = *capsules;
        const Rect g = *gallery;
        check(holds(visible.insetBy(-0.5, -0.5), c), QStringLiteral("controls visible at ") + label,
              [=] { return CheckText::frame(c); });
        if (horizontal) {
            check(c.minX() >= g.maxX() - 1 && g.minY() < c.midY() && c.midY() < g.maxY() &&
                      c.width < c.height,
                  QStringLiteral("controls a column beside the previews at ") + label, [=] {
                      return QStringLiteral("controls ") + CheckText::frame(c) +
                             QStringLiteral(" gallery ") + CheckText::frame(g);
                  });
            check(anchored(edge, k, visible, 2),
                  QStringLiteral("capsules against the edge at ") + label,
                  [=] { return CheckText::frame(k); });
        } else {
            const Rect content = united(k, g);
            check(c.width > c.height && c.maxY() <= content.minY() + 1,
                  QStringLiteral("controls a row beneath the collection at ") + label, [=] {
                      return QStringLiteral("controls ") + CheckText::frame(c) +
                             QStringLiteral(" content ") + CheckText::frame(content);
                  });
            const bool facing = edge == FloatingCollectionEdge::left ? k.minX() >= g.maxX() - 1
                                                                     : k.maxX() <= g.minX() + 1;
            check(facing, QStringLiteral("capsules on the side facing the middle at ") + label,
                  [=] {
                      return QStringLiteral("capsules ") + CheckText::frame(k) +
                             QStringLiteral(" gallery ") + CheckText::frame(g);
                  });
            check(anchored(edge, g, visible, 2),
                  QStringLiteral("gallery against the edge at ") + label,
                  [=] { return CheckText::frame(g); });
        }
    }
    shot(QStringLiteral("desktop-") + FloatingCollectionEdges::rawValue(edge) + u'-' +
         FileCategories::rawValue(category));
}

void capsulesOnlyPass(FloatingCollectionEdge edge)
{
    FloatingToolHost& host = FloatingTools::host(FloatingToolID::desktop);
    const auto controls = part(QStringLiteral("controls"));
    const auto capsules = part(QStringLiteral("capsules"));
    const auto composition = host.compositionFrame();
    const auto screen = FloatingToolSettings::screenWithPointer();
    const QString name = edgeName(edge);
    if (!controls || !capsules || !host.panel() || !screen || !composition) {
        check(false, QStringLiteral("Desktop capsules-only parts at ") + name);
        return;
    }
    const Rect c = *controls;
    const Rect k = *capsules;
    const Rect frame = *composition;
    const Rect visible = screen->visibleFrame;
    const auto pair = [=] {
        return QStringLiteral("controls ") + CheckText::frame(c) + QStringLiteral(" capsules ") +
               CheckText::frame(k);
    };
    check(c.height < c.width, QStringLiteral("capsules only: controls a row at ") + name,
          [=] { return CheckText::frame(c); });
    if (FloatingCollectionEdges::isHorizontal(edge)) {
        check(std::abs(c.midY() - k.midY()) < 2 && c.minX() >= k.maxX() - 1,
              QStringLiteral("capsules only: controls inline with the capsules at ") + name, pair);
        check(anchored(edge, frame, visible, 1) && frame.height < 60,
              QStringLiteral("capsules only: one compact row on the edge at ") + name,
              [=] { return CheckText::frame(frame); });
    } else {
        check(c.maxY() <= k.minY() + 1,
              QStringLiteral("capsules only: controls beneath the capsules at ") + name, pair);
    }
    check(holds(visible.insetBy(15, 15), frame),
          QStringLiteral("capsules only: fits on screen at ") + name,
          [=] { return CheckText::frame(frame); });
    shot(QStringLiteral("desktop-capsules-") + FloatingCollectionEdges::rawValue(edge));
}

void placementAndLayout()
{
    FloatingDesktopState& state = FloatingDesktopState::shared();
    FloatingToolHost& host = FloatingTools::host(FloatingToolID::desktop);
    for (const FloatingCollectionEdge edge : edges) {
        fullLayoutPass(edge, FileCategory::pdfs, true);
        fullLayoutPass(edge, FileCategory::screenshots, false);
    }
    for (const FloatingCollectionEdge edge : edges) {
        setEdge(edge);
        state.select(std::nullopt);
        settleLayout();
        capsulesOnlyPass(edge);
    }
    check(host.panel() && !host.panel()->isMovable(),
          QStringLiteral("Desktop is anchored (not draggable)"));
    // Panels here never ask to be on every workspace; the check holds the panel to the
    // workspace in view.
    check(host.panel() && host.panel()->isOnActiveSpace(),
          QStringLiteral("Desktop stays on the desktop Space"));
    state.select(FileCategory::images);
    check(waitFor([] { return !captureRecorded(); }, 4000),
          QStringLiteral("Capture only with Screenshots"));
}

// ---- File cards, file actions, previews, saved searches and Capture ----------------------

// A saved search's property list, read as far as the checks need: dictionaries, arrays and
// strings (anything else reads as an empty value). None when it is not a property list whose
// top level is a dictionary.
QVariant plistValue(QXmlStreamReader& xml)
{
    const QStringView name = xml.name();
    if (name == u"dict") {
        QVariantMap map;
        QString key;
        while (xml.readNextStartElement()) {
            if (xml.name() == u"key")
                key = xml.readElementText();
            else
                map.insert(key, plistValue(xml));
        }
        return map;
    }
    if (name == u"array") {
        QVariantList list;
        while (xml.readNextStartElement())
            list.append(plistValue(xml));
        return list;
    }
    if (name == u"string")
        return xml.readElementText();
    xml.skipCurrentElement();
    return {};
}

std::optional<QVariantMap> readPlist(const QByteArray& bytes)
{
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement() || xml.name() != u"plist" || !xml.readNextStartElement() ||
        xml.name() != u"dict")
        return std::nullopt;
    const QVariant top = plistValue(xml);
    if (xml.hasError())
        return std::nullopt;
    return top.toMap();
}

QStringList lastComponents(const QList<QUrl>& urls)
{
    QStringList names;
    for (const QUrl& url : urls)
        names.append(QFileInfo(url.toLocalFile()).fileName());
    return names;
}

QString urlLists(const QList<QList<QUrl>>& lists)
{
    QStringList pieces;
    for (const auto& list : lists) {
        QStringList urls;
        for (const QUrl& url : list)
            urls.append(url.toString());
        pieces.append(CheckText::quotedList(urls));
    }
    return u'[' + pieces.join(QStringLiteral(", ")) + u']';
}

FileCard* firstCard()
{
    FloatingPanel* panel = FloatingTools::host(FloatingToolID::desktop).panel();
    if (!panel)
        return nullptr;
    for (FileCard* card : panel->findChildren<FileCard*>())
        if (card->index() == 0 && card->isVisible())
            return card;
    return nullptr;
}

void click(Platform::ScreenPoint point)
{
    if (FloatingPanel* panel = FloatingTools::host(FloatingToolID::desktop).panel())
        clickAt(*panel, point);
}

void cardsAndActions(const QDir& folder)
{
    const FolderIndex& index = FloatingDesktopState::shared().index();
    QList<QUrl> opened;
    QList<QList<QUrl>> revealed;
    FileOpener::install(std::make_shared<ScriptedFileOpener>(
        [&](const QUrl& url) { opened.append(url); },
        [&](const QList<QUrl>& urls) { revealed.append(urls); }));

    if (const auto card = part(QStringLiteral("card.0"))) {
        click({card->midX(), card->midY() - 20});
        settle(400);
        check(!opened.isEmpty() &&
                  QFileInfo(opened.last().toLocalFile()).fileName() == QStringLiteral("Menu.pdf"),
              QStringLiteral("clicking a card opens that file (default app)"),
              [&] { return CheckText::quotedList(lastComponents(opened)); });
        // Opening closes the tool after use; the card's other actions are tried on it again.
        if (FloatingToolHost& host = FloatingTools::host(FloatingToolID::desktop);
            !host.isVisible()) {
            host.show();
            settle(1200);
        }
    } else {
        check(false, QStringLiteral("first PDF card found"));
    }
    const QList<FileEntry> pdfs = index.entries(FileCategory::pdfs);
    const QUrl first = pdfs.isEmpty() ? QUrl() : pdfs.first().url;

    if (const auto row = part(QStringLiteral("actions.0"))) {
        const Rect r = *row;
        check(r.width >= 89 && r.height >= 29,
              QStringLiteral("file action buttons have 30 pt click targets"),
              [=] { return CheckText::frame(r); });
        click({r.minX() + 6 + 30 + 15, r.midY()});
        settle(400);
        check(!revealed.isEmpty() && revealed.last() == QList<QUrl>{first},
              QStringLiteral("Show in Finder button works without hovering"),
              [&] { return urlLists(revealed); });
    } else {
        check(false, QStringLiteral("file action buttons shown without hover"));
    }
    if (FileCard* card = firstCard())
        card->reveal();
    else
        FileActions::reveal({first});
    check(!revealed.isEmpty() && revealed.last() == QList<QUrl>{first},
          QStringLiteral("Show in Finder reveals the file"));

    // The card's own Copy data, written to a private board so the user's clipboard stays.
    Platform::PasteboardBoard& board =
        Platform::pasteboard().named(QStringLiteral("TolvaneDesktopSelftest"));
    board.clearContents();
    board.writeItems({FileCard::copyItem(first)});
    const QList<Platform::PasteboardItem> items = board.items();
    check(items.size() == 1 && board.fileUrls() == QList<QUrl>{first},
          QStringLiteral("Copy puts the file itself on the pasteboard (private test pasteboard)"));
    board.clearContents();

    const std::unique_ptr<QMimeData> drag(FileDrag::mimeData(first));
    check(drag->hasUrls() && drag->urls() == QList<QUrl>{first} &&
              drag->formats().contains(QStringLiteral("text/uri-list")),
          QStringLiteral("dragging offers the file to other apps"),
          [&] { return CheckText::quotedList(drag->formats()); });

    QList<QUrl> all;
    for (const FileEntry& entry : pdfs)
        all.append(entry.url);
    QuickLookSource::shared().show(all, 0);
    settle(1200);
    const QWidget* preview = QuickLookSource::shared().panel();
    check(preview && preview->isVisible(), QStringLiteral("Quick Look enlarges the file"));
    shot(QStringLiteral("desktop-quicklook"));
    if (QuickLookSource::shared().panel()) {
        QuickLookSource::shared().close();
        settle(500);
    }

    const auto search =
        FileActions::smartFolder(FileCategory::pdfs, QUrl::fromLocalFile(folder.path()));
    std::optional<QVariantMap> plist;
    if (search) {
        QFile file(search->toLocalFile());
        if (file.open(QIODevice::ReadOnly))
            plist = readPlist(file.readAll());
    }
    if (!plist) {
        check(false, QStringLiteral("smart folder written"));
    } else {
        const QString raw = plist->value(QStringLiteral("RawQuery")).toString();
        const QVariant scopes = plist->value(QStringLiteral("RawQueryDict"))
                                    .toMap()
                                    .value(QStringLiteral("SearchScopes"));
        check(raw.contains(QStringLiteral("com.adobe.pdf")) &&
                  scopes.toStringList() == QStringList{folder.path()},
              QStringLiteral("Show in Finder: a PDFs-only Smart Folder scoped to the Desktop"));
    }
    check(FileActions::spotlightQuery(FileCategory::screenshots)
              .value_or(QString())
              .contains(QStringLiteral("kMDItemIsScreenCapture")),
          QStringLiteral("Screenshots Finder view uses the screenshot metadata"));
    FileOpener::install(nullptr);
}

void captureChecks(const QDir& folder)
{
    FloatingDesktopState& state = FloatingDesktopState::shared();
    int captures = 0;
    FloatingDesktopCapture::install(
        std::make_shared<ScriptedFloatingDesktopCapture>([&captures] { ++captures; }));
    state.select(FileCategory::screenshots);
    FloatingTools::host(FloatingToolID::calculator).show();
    FloatingTools::host(FloatingToolID::weatherCalendar).show();
    settle(1200);
    state.capture();
    settle(900);
    check(captures == 1, QStringLiteral("Capture opens the screenshot toolbar (⇧⌘5)"));
    bool anyVisible = false;
    for (const FloatingToolID tool : FloatingToolIDs::allCases())
        anyVisible = anyVisible || FloatingTools::host(tool).isVisible();
    check(!anyVisible, QStringLiteral("Capture dismisses every floating tool first"));
    const QString shotName = QStringLiteral("Screenshot 2026-11-15 at 23.59.59.png");
    DesktopFixtures::screenshot(folder.filePath(shotName), true);
    check(waitFor(
              [&] {
                  const auto shots = state.index().entries(FileCategory::screenshots);
                  return !shots.isEmpty() && shots.first().name == shotName;
              },
              4000),
          QStringLiteral("the new screenshot is first in Screenshots"));
    settle(1000);
    check(!FloatingTools::host(FloatingToolID::desktop).isVisible() &&
              !FloatingTools::host(FloatingToolID::calculator).isVisible(),
          QStringLiteral("nothing reopens by itself after capturing"));
    FloatingDesktopCapture::install(nullptr);
}

// ---- Large, sparse, unreadable and missing folders ---------------------------------------

QDir freshFolder(const QString& store, const QString& name)
{
    const QDir folder(QDir(store).filePath(name));
    QDir(folder.path()).removeRecursively();
    QDir().mkpath(folder.path());
    return folder;
}

void largeFolder(const QString& store)
{
    FloatingDesktopState& state = FloatingDesktopState::shared();
    const QDir folder = freshFolder(store, QStringLiteral("SelftestLargeDesktop"));
    const QColor colours[] = {QColor(0, 122, 255), QColor(255, 59, 48), QColor(52, 199, 89),
                              QColor(255, 204, 0)};
    for (int i = 0; i < 160; ++i)
        DesktopFixtures::image(
            folder.filePath(QStringLiteral("Photo %1.png").arg(i, 3, 10, QChar(u'0'))),
            colours[i % 4], QString::number(i), QSize(96, 64), false);
    for (int i = 0; i < 180; ++i)
        writeText(folder.filePath(QStringLiteral("Note %1.txt").arg(i, 3, 10, QChar(u'0'))),
                  QStringLiteral("note %1").arg(i));
    for (int i = 0; i < 60; ++i)
        writeText(folder.filePath(QStringLiteral("code%1.py").arg(i, 3, 10, QChar(u'0'))),
                  QStringLiteral("//"));
    state.useFolderForTesting(folder.path());
    const FolderIndex& large = state.index();
    waitFor([&] { return large.status() == FolderIndex::Status::ready; }, 8000);
    const qsizetype entries = large.entries().size();
    check(entries == 340, QStringLiteral("400-file folder indexed (340 in Desktop categories)"),
          [=] { return QString::number(entries); });
    const double seconds = large.lastScanSeconds();
    check(seconds < 2, QStringLiteral("indexed in %1 s").arg(seconds, 0, 'f', 2));
    const int before = FileThumbnails::requests();
    FloatingTools::host(FloatingToolID::desktop).show();
    state.select(FileCategory::images);
    settle(2000);
    const int made = FileThumbnails::requests() - before;
    check(made >= 1 && made <= 29,
          QStringLiteral("only on-screen previews are made (%1 of 160)").arg(made));
    if (const auto chevron = part(QStringLiteral("chevron.forward"))) {
        click({chevron->midX(), chevron->midY()});
        settle(1500);
        check(FileThumbnails::requests() - before > made,
              QStringLiteral("the chevron scrolls to older files (more previews made)"));
        shot(QStringLiteral("desktop-large-scrolled"));
    } else {
        check(false, QStringLiteral("chevrons shown when files overflow"));
    }
}

void sparseLockedAndMissing(const QString& store)
{
    FloatingDesktopState& state = FloatingDesktopState::shared();
    const QDir sparse = freshFolder(store, QStringLiteral("SelftestSparseDesktop"));
    DesktopFixtures::pdf(sparse.filePath(QStringLiteral("Only.pdf")), QStringLiteral("Only"));
    state.useFolderForTesting(sparse.path());
    waitFor([&] { return state.index().status() == FolderIndex::Status::ready; }, 4000);
    state.select(FileCategory::movies);
    settle(1000);
    check(state.index().count(FileCategory::movies) == 0,
          QStringLiteral("an empty category says so"));
    shot(QStringLiteral("desktop-empty-movies"));

    const QString locked = QDir(store).filePath(QStringLiteral("SelftestLockedDesktop"));
    QDir().mkpath(locked);
    ::chmod(QFile::encodeName(locked).constData(), 0);
    state.useFolderForTesting(locked);
    waitFor([&] { return state.index().status() == FolderIndex::Status::denied; }, 4000);
    state.select(FileCategory::pdfs);
    settle(1000);
    check(state.index().status() == FolderIndex::Status::denied,
          QStringLiteral("an unreadable Desktop shows the permission card"));
    shot(QStringLiteral("desktop-denied"));
    ::chmod(QFile::encodeName(locked).constData(), 0755);

    state.useFolderForTesting(QDir(store).filePath(QStringLiteral("NoSuchDesktop")));
    check(waitFor([&] { return state.index().status() == FolderIndex::Status::missing; }, 4000),
          QStringLiteral("a missing folder is reported"));
}

} // namespace
} // namespace desktop

void desktopChecks(const SelfCheckContext&)
{
    using namespace desktop;
    const auto store = AppStoreOverride::directory();
    if (!store) {
        check(false, QStringLiteral("desktop checks need the scratch store"));
        return;
    }
    const QDir folder(QDir(*store).filePath(fixtureFolderName));
    QDir(folder.path()).removeRecursively();
    QDir().mkpath(folder.path());
    for (const FloatingToolID tool : FloatingToolIDs::allCases())
        FloatingTools::host(tool).close();
    writeFixtures(folder);

    FloatingDesktopState& state = FloatingDesktopState::shared();
    state.useFolderForTesting(folder.path());
    const FolderIndex& index = state.index();
    waitFor([&] { return index.status() == FolderIndex::Status::ready; }, 4000);
    indexing(index);
    liveUpdates(folder, *store);
    openingAndPreviews();
    placementAndLayout();
    // From the top edge with the PDFs open, as a user first meets the cards.
    setEdge(FloatingCollectionEdge::top);
    FloatingTools::host(FloatingToolID::desktop).applyPositionPreference();
    state.select(FileCategory::pdfs);
    settle(1300);
    cardsAndActions(folder);
    captureChecks(folder);
    largeFolder(*store);
    sparseLockedAndMissing(*store);

    // Back to the fixture folder, closed, following the global edge again.
    state.useFolderForTesting(folder.path());
    FloatingTools::host(FloatingToolID::desktop).close();
    settle(400);
    state.select(std::nullopt);
    FloatingToolSettings::shared().setEdgeChoice(FloatingToolSettings::EdgeChoice::tolvaneDefault(),
                                                 FloatingToolID::desktop);
}

} // namespace FloatingCalculatorSelfTest
