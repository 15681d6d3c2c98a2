// KavoList's part of the model self-test: the expansion lookup of a text and an image snippet
// in the run's real store, the pasteboard an image expansion writes, deletion and the switch.

#include "KavoList/KavoListModel.h"
#include "KavoList/KavoListStore.h"
#include "KavoList/TextExpansionMonitor.h"
#include "Platform/Clock.h"
#include "Platform/InProcessPasteboard.h"
#include "Platform/Platform.h"
#include "SelfCheck/CheckText.h"
#include "SelfCheck/KavoListPasteSelfTest.h"
#include "SelfCheck/SelfTest.h"

#include <QUuid>

namespace SelfTest {

void testKavoList(Report& report, KavoListModel& model)
{
    auto& store = model.container();
    const QDateTime now = Platform::clock().now();

    const TextReplacement text = store.insert(
        TextReplacement::text(QStringLiteral("omw"), QStringLiteral("On my way!"), now));
    const auto found = model.expandedReplacement(QStringLiteral("OMW"));
    report.check(QStringLiteral("a saved replacement is matched case-insensitively"),
                 found && found->kind == ReplacementExpansion::Kind::text &&
                     found->text == QStringLiteral("On my way!"));
    store.remove({text.storeRow});
    report.check(QStringLiteral("deleting a replacement removes it from lookup"),
                 !model.expandedReplacement(QStringLiteral("omw")));

    const QByteArray bytes("\x89PNG", 4);
    const TextReplacement image = store.insert(
        TextReplacement::image(QStringLiteral("wave"), bytes, KavoListTypes::png, now));
    const auto expansion = model.expandedReplacement(QStringLiteral("wave"));
    if (!expansion || expansion->kind != ReplacementExpansion::Kind::paste || !expansion->write) {
        report.check(QStringLiteral("an image replacement expands to an image, not text"), false);
    } else {
        Platform::InProcessPasteboardBoard board(
            QStringLiteral("TolvaneSelfTest-") +
            QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
        board.clearContents();
        expansion->write(board);
        report.check(QStringLiteral("an image replacement expands to its stored image data"),
                     board.data(KavoListTypes::png) == image.imageData);
        const QStringList types = KavoListPasteSelfTest::Fixtures::writtenTypes(board);
        report.check(QStringLiteral("an image replacement expands with its stored pasteboard type"),
                     types == QStringList{KavoListTypes::png}, [&types] {
                         return QStringLiteral("written: ") + CheckText::quotedList(types);
                     });
    }
    store.remove({image.storeRow});
    report.check(QStringLiteral("deleting an image replacement removes it from lookup"),
                 !model.expandedReplacement(QStringLiteral("wave")));

    report.check(QStringLiteral("Kavo List defaults to enabled"), model.isEnabled());
    // What is looked at is the expansion's own subscription to the input tap, not the switch:
    // a toggle that saved the switch but left the tap listening would still expand.
    const TextExpansionMonitor& tap = model.expansion();
    const bool listening = tap.isRunning();
    model.setEnabled(false);
    report.check(QStringLiteral("Kavo List's own Enabled toggle stops the expansion tap"),
                 listening && !tap.isRunning(), [listening] {
                     return listening ? QStringLiteral("the tap still listens")
                                      : QStringLiteral("the tap was not listening before");
                 });
    model.setEnabled(true);
    report.check(QStringLiteral("Kavo List's own Enabled toggle restarts it"),
                 model.isEnabled() && tap.isRunning());
}

} // namespace SelfTest
