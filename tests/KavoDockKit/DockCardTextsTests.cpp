#include "KavoDockKit/DockCardTexts.h"

#include <gtest/gtest.h>

namespace {

KavoShareRecord shared(KavoDockKind kind, const QString& name, bool uploaded)
{
    KavoShareRecord r;
    r.id = QUuid::createUuid();
    r.kind = kind;
    r.name = name;
    r.uploaded = uploaded;
    return r;
}

} // namespace

TEST(DockCardTexts, AShareCardSaysWhereItsRecordIsInEveryState)
{
    using State = DockCardTexts::ShareState;
    struct Case {
        bool uploaded;
        bool arriving;
        State state;
        const char* value;
        const char* help;      // the tooltip's end, after the name
        const char* uncarried; // the same where no sync program carries the folder
    };
    const Case cases[] = {
        {false, false, State::uploading, "Uploading", " — uploading to your computers",
         " — copying into your sync folder"},
        // Listing can find a record marked uploaded before its content has come.
        {false, true, State::uploading, "Uploading", " — uploading to your computers",
         " — copying into your sync folder"},
        {true, true, State::arriving, "Arriving",
         " — drag out to take it; Alt-drag to keep it in Kavo Share",
         " — drag out to take it; Alt-drag to keep it in Kavo Share"},
        {true, false, State::ready, "Ready",
         " — drag out to take it; Alt-drag to keep it in Kavo Share",
         " — drag out to take it; Alt-drag to keep it in Kavo Share"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "uploaded " << c.uploaded << ", arriving " << c.arriving);
        const KavoShareRecord r =
            shared(KavoDockKind::file, QStringLiteral("plan.pdf"), c.uploaded);
        EXPECT_EQ(DockCardTexts::shareState(r, c.arriving), c.state);
        EXPECT_EQ(DockCardTexts::accessibleValue(c.state), QString::fromUtf8(c.value));
        EXPECT_EQ(DockCardTexts::help(r, true),
                  QStringLiteral("plan.pdf") + QString::fromUtf8(c.help));
        EXPECT_EQ(DockCardTexts::help(r, false),
                  QStringLiteral("plan.pdf") + QString::fromUtf8(c.uncarried));
        // The hint is the same whatever the state: it says how the card is used.
        EXPECT_EQ(DockCardTexts::shareHint(),
                  QStringLiteral("Drag it out to take it, or Alt-drag to keep it in Kavo Share"));
    }
}

TEST(DockCardTexts, CardsAreNamedAsTheirFacesNameThem)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const KavoDockItem text = KavoDockItem::fromText(QStringLiteral("Call the printer"), now);
    EXPECT_EQ(DockCardTexts::accessibleName(text), text.displayName());
    EXPECT_EQ(DockCardTexts::help(text),
              text.displayName() + QStringLiteral(" — click to select, drag out to use"));
    EXPECT_EQ(DockCardTexts::dockHint(),
              QStringLiteral("Click to select it, or drag it out to use it"));
    const KavoDockItem file =
        KavoDockItem::file(QUrl::fromLocalFile(QStringLiteral("/tmp/report.pdf")), now);
    EXPECT_EQ(DockCardTexts::accessibleName(file), QStringLiteral("report.pdf"));

    // A shared text is "Text" to a screen reader, as on its name line; other records go by
    // their name.
    EXPECT_EQ(
        DockCardTexts::accessibleName(shared(KavoDockKind::text, QStringLiteral("Text.txt"), true)),
        QStringLiteral("Text"));
    EXPECT_EQ(DockCardTexts::accessibleName(
                  shared(KavoDockKind::image, QStringLiteral("Image.png"), true)),
              QStringLiteral("Image.png"));
}
