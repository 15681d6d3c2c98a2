#include "Floating/Pieces/FloatingSearchField.h"
#include "Floating/Pieces/HoverHints.h"
#include "Floating/Pieces/MessageCard.h"
#include "Floating/Pieces/PanelHeader.h"
#include "Floating/Pieces/PermissionCard.h"
#include "PanelWidgetSupport.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

TEST(PanelHeaderRules, HintShowsOnlyWithTheSwitchOnAndAHint)
{
    struct Case {
        bool showUsageHints;
        std::optional<QString> hint;
        bool shown;
    };
    const Case cases[] = {
        {true, QStringLiteral("Type to convert"), true},
        {false, QStringLiteral("Type to convert"), false},
        {true, std::nullopt, false},
        {false, std::nullopt, false},
        {true, QString(), true}, // an empty hint is still a hint the caller gave
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(PanelHeader::showsHint(c.showUsageHints, c.hint), c.shown);
    }
}

TEST_F(PanelWidgetTest, HeaderHintLineFollowsTheUsageHintsSwitch)
{
    PanelHeader header(QStringLiteral("Currency <b>"), QStringLiteral("Click a rate to copy it"));
    EXPECT_EQ(header.titleLabel()->text(), QStringLiteral("Currency <b>"));
    EXPECT_EQ(header.titleLabel()->textFormat(), Qt::PlainText);
    ASSERT_NE(header.hintLabel(), nullptr);
    EXPECT_TRUE(header.showUsageHints());
    EXPECT_FALSE(header.hintLabel()->isHidden());

    header.setShowUsageHints(false);
    EXPECT_TRUE(header.hintLabel()->isHidden());
    EXPECT_FALSE(header.isHintShown());
    EXPECT_FALSE(header.titleLabel()->isHidden());

    header.setShowUsageHints(true);
    EXPECT_FALSE(header.hintLabel()->isHidden());
}

TEST_F(PanelWidgetTest, HeaderFollowsTheAppsUsageHintsSwitchOnItsOwn)
{
    bool on = false;
    HoverHints::shared().setUsageHintsSwitch([&on] { return on; });
    PanelHeader header(QStringLiteral("Timer"), QStringLiteral("Start a timer"));
    EXPECT_FALSE(header.isHintShown()) << "off from the start";
    EXPECT_TRUE(header.hintLabel()->isHidden());
    on = true;
    emit HoverHints::shared().usageHintsChanged();
    EXPECT_TRUE(header.isHintShown());
    EXPECT_FALSE(header.hintLabel()->isHidden());
    HoverHints::resetSharedForTesting();
}

TEST_F(PanelWidgetTest, HeaderWithoutHintShowsOnlyTheTitleAndStaysLeading)
{
    PanelHeader header(QStringLiteral("Timer"), std::nullopt);
    header.setShowUsageHints(true);
    EXPECT_EQ(header.hintLabel(), nullptr);
    EXPECT_FALSE(header.isHintShown());
    EXPECT_TRUE(header.titleLabel()->alignment() & Qt::AlignLeading);
    EXPECT_EQ(header.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);

    header.resize(400, 40);
    header.show();
    EXPECT_EQ(header.titleLabel()->geometry().left(), 0);
    EXPECT_EQ(header.titleLabel()->width(), 400);
}

TEST(SearchFieldRules, ClearButtonShowsForAnyText)
{
    struct Case {
        QString text;
        bool shown;
    };
    const Case cases[] = {{QString(), false},
                          {QStringLiteral("a"), true},
                          {QStringLiteral("   "), true},
                          {QStringLiteral("\t"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(FloatingSearchField::showsClearButton(c.text), c.shown);
    }
}

TEST_F(PanelWidgetTest, SearchFieldClearButtonComesWithTextAndEmptiesIt)
{
    FloatingSearchField field(QStringLiteral("Search clipboard"), QString());
    QSignalSpy changes(&field, &FloatingSearchField::textChanged);
    field.resize(300, FloatingSearchField::fieldHeight);
    field.show();
    EXPECT_EQ(field.lineEdit()->placeholderText(), QStringLiteral("Search clipboard"));
    EXPECT_FALSE(field.isClearButtonShown());
    EXPECT_EQ(field.clearButton()->toolTip(), QStringLiteral("Clear search"));

    QTest::keyClicks(field.lineEdit(), QStringLiteral("x"));
    EXPECT_TRUE(field.isClearButtonShown());
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.at(0).at(0).toString(), QStringLiteral("x"));

    QTest::mouseClick(field.clearButton(), Qt::LeftButton);
    EXPECT_EQ(field.text(), QString());
    EXPECT_FALSE(field.isClearButtonShown());
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes.at(1).at(0).toString(), QString());
}

TEST_F(PanelWidgetTest, SearchFieldOfBlanksKeepsItsClearButton)
{
    FloatingSearchField field(QStringLiteral("Search"), QStringLiteral("  "));
    EXPECT_TRUE(field.isClearButtonShown());
    field.setText(QString());
    EXPECT_FALSE(field.isClearButtonShown());
    field.setText(QStringLiteral(" "));
    EXPECT_TRUE(field.isClearButtonShown());
}

TEST_F(PanelWidgetTest, SearchFieldSitsOnItsSurfaceAtItsHeight)
{
    FloatingSearchField field(QStringLiteral("Search"), QString());
    EXPECT_EQ(field.height(), FloatingSearchField::fieldHeight);
    EXPECT_EQ(field.maximumHeight(), 32);
    EXPECT_EQ(field.layout()->contentsMargins(), QMargins(12, 0, 12, 0));
    EXPECT_EQ(field.layout()->spacing(), 6);
    EXPECT_FALSE(field.lineEdit()->hasFrame());
    const FloatingSurfaces::Style style = PanelDecoration::surfaceStyle(&field);
    EXPECT_EQ(style.cornerRadius, 16);
    EXPECT_EQ(style.legibility, 0.45);
}

TEST(MessageCardRules, ButtonNeedsBothTitleAndAction)
{
    const std::function<void()> action = [] {};
    EXPECT_TRUE(MessageCard::hasButton(QStringLiteral("Retry"), action));
    EXPECT_FALSE(MessageCard::hasButton(std::nullopt, action));
    EXPECT_FALSE(MessageCard::hasButton(QStringLiteral("Retry"), {}));
    EXPECT_FALSE(MessageCard::hasButton(std::nullopt, {}));
}

TEST(MessageCardRules, LongMessageStopsAtFourLinesWithAnEllipsis)
{
    const QFont font = PanelDecoration::captionFont();
    const QString word = QStringLiteral("folder ");
    const QString longText = word.repeated(200).trimmed();
    const QStringList lines = MessageCard::wrappedLines(longText, font, 320, 4);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
    for (const QString& line : lines)
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(line), 320);

    const QStringList shortLines =
        MessageCard::wrappedLines(QStringLiteral("Nothing here yet."), font, 320, 4);
    EXPECT_EQ(shortLines, QStringList{QStringLiteral("Nothing here yet.")});
}

// A title in a narrow chip: lines break between words only, and a word too long for the chip
// is cut with an ellipsis on its own line, never split ("Tea" / "m").
TEST(MessageCardRules, BetweenWordsNeverSplitsAWord)
{
    const QFont font = PanelDecoration::captionFont();
    const QFontMetrics metrics(font);
    const int narrow = metrics.horizontalAdvance(QStringLiteral("stand")) + 2;
    const auto words = MessageCard::Breaks::betweenWords;
    EXPECT_EQ(MessageCard::wrappedLines(QStringLiteral("Team stand up"), font, narrow, 4, words),
              (QStringList{QStringLiteral("Team"), QStringLiteral("stand"), QStringLiteral("up")}));
    const QStringList cut =
        MessageCard::wrappedLines(QStringLiteral("Standup retrospective"), font, narrow, 4, words);
    ASSERT_EQ(cut.size(), 2);
    for (const QString& line : cut) {
        EXPECT_TRUE(line.endsWith(QChar(0x2026))) << line.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(line), narrow);
    }
    // The same title may be split where breaking anywhere is allowed.
    EXPECT_GT(MessageCard::wrappedLines(QStringLiteral("Standup"), font, narrow / 2, 4).size(), 1);
}

TEST_F(PanelWidgetTest, MessageCardWithoutMessageOrActionShowsSymbolAndTitle)
{
    int runs = 0;
    struct Case {
        std::optional<QString> message;
        std::optional<QString> actionTitle;
        bool withAction;
        bool hasMessage;
        bool hasButton;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, false, false, false},
        {QStringLiteral("The folder is empty."), std::nullopt, true, true, false},
        {std::nullopt, QStringLiteral("Choose Folder"), false, false, false},
        {QStringLiteral("It was moved."), QStringLiteral("Choose Folder"), true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actionTitle.value_or(QStringLiteral("<none>")).toStdString());
        MessageCard card(QStringLiteral("folder"), QStringLiteral("No Files"), c.message,
                         c.actionTitle,
                         c.withAction ? std::function<void()>([&runs] { ++runs; }) : nullptr);
        EXPECT_EQ(card.titleLabel()->text(), QStringLiteral("No Files"));
        EXPECT_EQ(card.messageLabel() != nullptr, c.hasMessage);
        EXPECT_EQ(card.actionButton() != nullptr, c.hasButton);
        EXPECT_EQ(card.layout()->contentsMargins(), QMargins(18, 18, 18, 18));
        EXPECT_EQ(card.layout()->spacing(), 6);
        card.adjustSize();
        EXPECT_GE(card.width(), 220);
        EXPECT_EQ(PanelDecoration::surfaceStyle(&card).cornerRadius, 18);
        EXPECT_EQ(PanelDecoration::surfaceStyle(&card).legibility, 0.45);
        if (card.actionButton()) {
            EXPECT_EQ(card.actionButton()->text(), QStringLiteral("Choose Folder"));
            card.actionButton()->click();
        }
    }
    EXPECT_EQ(runs, 1);
}

TEST(PermissionCardRules, TextsNameTheFolder)
{
    EXPECT_EQ(PermissionCard::headline(QStringLiteral("Desktop")),
              QStringLiteral("Tolvane can't see your Desktop"));
    EXPECT_EQ(PermissionCard::explanation(QStringLiteral("Desktop")),
              QStringLiteral("Your account isn't allowed to read the Desktop folder. Check its "
                             "permissions, then try again."));
}

TEST_F(PanelWidgetTest, PermissionCardRetriesAndSendsNobodyToAPaneThatDoesNotExist)
{
    int retries = 0;
    for (const QString& folder :
         {QStringLiteral("Desktop"), QStringLiteral("A Folder With A Very Long Name Indeed")}) {
        SCOPED_TRACE(folder.toStdString());
        PermissionCard card(folder, [&retries] { ++retries; });
        EXPECT_EQ(card.width(), 300);
        EXPECT_EQ(card.headlineLabel()->text(), PermissionCard::headline(folder));
        EXPECT_TRUE(card.explanationLabel()->wordWrap());
        QStringList buttons;
        for (const auto* button : card.findChildren<QPushButton*>())
            buttons << button->text();
        EXPECT_EQ(buttons, QStringList{QStringLiteral("Try Again")});
        EXPECT_EQ(PanelDecoration::surfaceStyle(&card).legibility, 0.5);
    }
    PermissionCard card(QStringLiteral("Desktop"), [&retries] { ++retries; });
    retries = 0;
    card.retryButton()->click();
    card.retryButton()->click();
    EXPECT_EQ(retries, 2);
    EXPECT_TRUE(openedSettings.isEmpty());
}
