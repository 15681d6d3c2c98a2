// The Desktop strip paging suite: forty pictures paged by the strip's chevrons at each screen
// edge; a click moves one page, quick clicks all count, paging stops at both real ends and a
// scroll by hand does not confuse the next click.

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/CheckWaits.h"
#include "Files/DesktopFixtures.h"
#include "Files/FileCategory.h"
#include "Files/FloatingDesktopState.h"
#include "Files/QuickLookSource.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Pieces/FloatingCarousel.h"
#include "Floating/Pieces/FloatingCarouselView.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/Suites.h"

#include <QColor>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace FloatingCalculatorSelfTest {

// Named, so its helpers never meet a neighbour's of the same name in a unity batch.
namespace desktopChevrons {
namespace {

using Rect = Platform::ScreenRect;

constexpr int pictures = 40;
const QString fixtureFolderName = QStringLiteral("SelftestChevronDesktop");

struct Edge {
    FloatingCollectionEdge edge;
    QString word;
    QString suffix;
};

const QList<Edge>& edges()
{
    static const QList<Edge> table{
        {FloatingCollectionEdge::top, QStringLiteral("Top"), QStringLiteral("top")},
        {FloatingCollectionEdge::bottom, QStringLiteral("Bottom"), QStringLiteral("bottom")},
        {FloatingCollectionEdge::left, QStringLiteral("Left"), QStringLiteral("left")},
        {FloatingCollectionEdge::right, QStringLiteral("Right"), QStringLiteral("right")},
    };
    return table;
}

std::optional<Rect> frame(const QString& id)
{
    return listFrame(FloatingTools::host(FloatingToolID::desktop), QStringLiteral("desktop.") + id);
}

std::optional<Rect> cardFrame(int i)
{
    return frame(QStringLiteral("card.") + QString::number(i));
}

bool holds(const Rect& outer, const Rect& inner)
{
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() &&
           inner.minY() >= outer.minY() && inner.maxY() <= outer.maxY();
}

int shown()
{
    const auto strip = frame(QStringLiteral("strip"));
    if (!strip)
        return 0;
    const Rect grown = strip->insetBy(-2, -2);
    int count = 0;
    for (int i = 0; i < pictures; ++i)
        if (const auto card = cardFrame(i); card && holds(grown, *card))
            ++count;
    return count;
}

std::optional<int> leading(bool horizontal)
{
    const auto strip = frame(QStringLiteral("strip"));
    if (!strip)
        return std::nullopt;
    for (int i = 0; i < pictures; ++i) {
        const auto card = cardFrame(i);
        if (!card)
            continue;
        const bool leads =
            horizontal ? card->minX() >= strip->minX() - 2 && card->minX() < strip->maxX() - 20
                       : card->maxY() <= strip->maxY() + 2 && card->maxY() > strip->minY() + 20;
        if (leads)
            return i;
    }
    return std::nullopt;
}

// A scroll of the strip by hand, as a wheel or a scroll bar drag makes it: the strip's own
// scroll area moves by the amount (down or to the right).
bool manualScroll(int amount, bool horizontal)
{
    FloatingPanel* panel = FloatingTools::host(FloatingToolID::desktop).panel();
    if (!panel || !frame(QStringLiteral("strip")))
        return false;
    for (FloatingCarousel* carousel : panel->findChildren<FloatingCarousel*>()) {
        QScrollArea* strip = carousel->strip();
        if (!strip || !strip->isVisible())
            continue;
        QScrollBar* bar = horizontal ? strip->horizontalScrollBar() : strip->verticalScrollBar();
        bar->setValue(bar->value() + amount);
        return true;
    }
    return false;
}

void clickChevron(const QString& which)
{
    FloatingPanel* panel = FloatingTools::host(FloatingToolID::desktop).panel();
    const auto chevron = frame(QStringLiteral("chevron.") + which);
    if (!panel || !chevron)
        return;
    clickAt(*panel, {chevron->midX(), chevron->midY()});
}

void pause(int milliseconds)
{
    CheckWaits::sleep(milliseconds);
    waitForDesktopSpace();
}

QString listText(const QList<int>& values)
{
    QStringList parts;
    for (const int value : values)
        parts.append(QString::number(value));
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

void writeFixtures(const QString& path)
{
    const QDir folder(path);
    if (folder.exists() &&
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .size() == pictures)
        return;
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    const QColor colours[] = {QColor(0, 122, 255), QColor(255, 59, 48), QColor(52, 199, 89),
                              QColor(255, 149, 0)};
    // A run's fixture file may write fewer, so a short strip shows.
    const int written = SuiteFixtures::value(QStringLiteral("desktopChevronChecks"),
                                             QStringLiteral("pictures written"))
                            .value_or(QJsonValue(pictures))
                            .toInt(pictures);
    for (int i = 0; i < written; ++i)
        DesktopFixtures::image(
            folder.filePath(QStringLiteral("Picture %1.png").arg(i, 2, 10, QChar(u'0'))),
            colours[i % 4], QString::number(i), QSize(160, 100), false);
}

void edgeChecks(const Edge& e)
{
    FloatingDesktopState& state = FloatingDesktopState::shared();
    const bool horizontal = FloatingCollectionEdges::isHorizontal(e.edge);
    const QString word = e.word;
    const auto lead = [horizontal] { return leading(horizontal).value_or(-1); };

    FloatingTestFrames::removeAll(QStringLiteral("desktop."));
    FloatingToolSettings::shared().setEdgeChoice(FloatingToolSettings::EdgeChoice::custom(e.edge),
                                                 FloatingToolID::desktop);
    FloatingTools::host(FloatingToolID::desktop).applyPositionPreference();
    // Opened afresh, so the strip starts at its newest card.
    if (state.selectedCategory() == FileCategory::images)
        state.select(FileCategory::images);
    if (state.selectedCategory() != FileCategory::images)
        state.select(FileCategory::images);
    pause(1500);

    const int page = shown();
    const auto first = leading(horizontal);
    if (page < 1 || !first) {
        check(false, word + QStringLiteral(": carousel visible"));
        return;
    }
    check(*first == 0, word + QStringLiteral(": starts at the newest file"),
          [&] { return QStringLiteral("leading %1").arg(*first); });
    info(word + QStringLiteral(": %1 cards a page").arg(page));

    QList<int> forward{*first};
    for (int i = 0; i < 4; ++i) {
        clickChevron(QStringLiteral("forward"));
        pause(800);
        forward.append(lead());
    }
    bool advancing = true;
    bool onePage = true;
    for (qsizetype i = 1; i < forward.size(); ++i) {
        advancing = advancing && forward.at(i - 1) < forward.at(i);
        const int a = forward.at(i - 1);
        const int b = forward.at(i);
        onePage = onePage && (b - a == page || b == pictures - page);
    }
    check(advancing, word + QStringLiteral(": every forward click advances (no trackpad needed)"),
          [&] { return listText(forward); });
    check(onePage, word + QStringLiteral(": each click moves one page"),
          [&] { return listText(forward) + QStringLiteral(", page %1").arg(page); });

    const int before = leading(horizontal).value_or(0);
    clickChevron(QStringLiteral("forward"));
    CheckWaits::sleep(120);
    clickChevron(QStringLiteral("forward"));
    CheckWaits::sleep(120);
    CheckWaits::sleep(200);
    CheckWaits::until([] { return !CarouselDebug::scrolling; }, 3800, 50);
    pause(300);
    const int expected = std::min(pictures - page, before + 2 * page);
    const int afterRapid = lead();
    check(afterRapid == expected, word + QStringLiteral(": rapid clicks all count"), [&] {
        QString where = QStringLiteral("?");
        const auto strip = frame(QStringLiteral("strip"));
        if (const auto card = cardFrame(expected); strip && card) {
            const double offset =
                horizontal ? card->minX() - strip->minX() : strip->maxY() - card->maxY();
            where = QStringLiteral("card %1 starts %2 pt after the strip start")
                        .arg(expected)
                        .arg(offset, 0, 'f', 1);
        }
        return QStringLiteral("%1 → %2, model %3; ")
                   .arg(before)
                   .arg(afterRapid)
                   .arg(CarouselDebug::first) +
               where;
    });

    for (int i = 0; i < 12; ++i) {
        clickChevron(QStringLiteral("forward"));
        pause(350);
    }
    pause(600);
    const int atEnd = lead();
    check(atEnd == pictures - page,
          word + QStringLiteral(": stops at the real end (last card shown)"), [&] {
              return QStringLiteral("leading %1, expected %2").arg(atEnd).arg(pictures - page);
          });

    QList<int> back{lead()};
    for (int i = 0; i < 3; ++i) {
        clickChevron(QStringLiteral("back"));
        pause(800);
        back.append(lead());
    }
    bool receding = true;
    for (qsizetype i = 1; i < back.size(); ++i)
        receding = receding && back.at(i - 1) > back.at(i);
    check(receding, word + QStringLiteral(": every back click goes back"),
          [&] { return listText(back); });

    const int scrolledFrom = leading(horizontal).value_or(0);
    if (!manualScroll(horizontal ? 430 : 495, horizontal))
        info(word + QStringLiteral(": no NSScrollView found behind the strip; manual scroll not "
                                   "simulated"));
    pause(1000);
    const int scrolled = lead();
    info(word + QStringLiteral(": manual scroll %1 → %2").arg(scrolledFrom).arg(scrolled));
    clickChevron(QStringLiteral("forward"));
    pause(800);
    const int clicked = lead();
    check(scrolled < clicked,
          word + QStringLiteral(": after a manual scroll the next click advances from the new "
                                "place"),
          [&] {
              return QStringLiteral("wheel %1→%2 (moved: %3), click → %4")
                  .arg(scrolledFrom)
                  .arg(scrolled)
                  .arg(scrolled != scrolledFrom ? QStringLiteral("true") : QStringLiteral("false"))
                  .arg(clicked);
          });
    check(scrolled != scrolledFrom, word + QStringLiteral(": manual scrolling moved the carousel"),
          [&] { return QStringLiteral("wheel %1→%2").arg(scrolledFrom).arg(scrolled); });

    for (int i = 0; i < 14; ++i) {
        clickChevron(QStringLiteral("back"));
        pause(350);
    }
    pause(600);
    const auto atStart = leading(horizontal);
    check(atStart == 0, word + QStringLiteral(": stops at the real beginning"), [&] {
        return QStringLiteral("leading %1, model %2")
            .arg(leading(horizontal).value_or(-1))
            .arg(CarouselDebug::first);
    });
    shot(QStringLiteral("desktop-chevrons-") + e.suffix);
}

} // namespace
} // namespace desktopChevrons

void desktopChevronChecks(const SelfCheckContext&)
{
    using namespace desktopChevrons;
    const auto store = AppStoreOverride::directory();
    if (!store) {
        check(false, QStringLiteral("chevron checks need the scratch store"));
        return;
    }
    const QString folder = QDir(*store).filePath(fixtureFolderName);
    writeFixtures(folder);
    for (const FloatingToolID tool : FloatingToolIDs::allCases())
        FloatingTools::host(tool).close();
    FloatingDesktopState& state = FloatingDesktopState::shared();
    state.useFolderForTesting(folder);
    CheckWaits::until([&] { return state.index().status() == FolderIndex::Status::ready; }, 5000,
                      100);
    check(state.index().count(FileCategory::images) == pictures,
          QStringLiteral("%1 images to page through").arg(pictures));
    FloatingToolHost& host = FloatingTools::host(FloatingToolID::desktop);
    host.show();
    for (const Edge& e : edges())
        edgeChecks(e);

    host.close();
    pause(400);
    if (state.selectedCategory())
        state.select(std::nullopt);
    FloatingToolSettings::shared().setEdgeChoice(FloatingToolSettings::EdgeChoice::tolvaneDefault(),
                                                 FloatingToolID::desktop);
}

void quickLookPreview(const SelfCheckContext&)
{
    // A run always has its scratch store: the launch refuses one without it.
    const QDir folder(QDir(AppStoreOverride::directory().value_or(QString()))
                          .filePath(desktopChevrons::fixtureFolderName));
    const QStringList names = folder.entryList(QDir::Files, QDir::Name);
    if (AppStoreOverride::directory() && !names.isEmpty()) {
        QuickLookSource::shared().show({QUrl::fromLocalFile(folder.filePath(names.first()))}, 0);
        desktopChevrons::pause(1200);
        QuickLookSource::shared().close();
        desktopChevrons::pause(500);
    }
}

} // namespace FloatingCalculatorSelfTest
