#include "SelfCheck/SeedData.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/LaunchLog.h"
#include "Calculator/CalculatorModel.h"
#include "Calendar/CalendarModel.h"
#include "Clipboard/ClipboardModel.h"
#include "Currency/CurrencyModel.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDockKit/KavoDockItem.h"
#include "KavoList/KavoListModel.h"
#include "KavoList/KavoListStore.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/RichText.h"
#include "SelfCheck/CheckGif.h"
#include "Shelf/OrganizerModel.h"
#include "Timer/TimerModel.h"
#include "TimerKit/ReferenceDate.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QUrl>

namespace SeedData {

namespace {

const QString address = QStringLiteral("1234 Market Street, Suite 500, San Francisco, CA 94103");
const QColor systemBlue(0x0A, 0x84, 0xFF);
const QColor systemRed(0xFF, 0x3B, 0x30);

QByteArray sampleClipImage()
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(systemBlue);
        painter.drawEllipse(QRectF(0, 0, 64, 64));
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG") ? buffer.data() : QByteArray();
}

QByteArray sampleClipRichText()
{
    Platform::TextAttributes plain;
    Platform::TextAttributes bold;
    bold.bold = true;
    bold.pointSize = 13;
    Platform::TextAttributes underlined;
    underlined.underline = true;
    Platform::AttributedText text;
    text.append(QStringLiteral("Status: "), plain);
    text.append(QStringLiteral("On track"), bold);
    text.append(QStringLiteral(". Ship date moved to "), plain);
    text.append(QStringLiteral("Friday"), underlined);
    text.append(QStringLiteral("."), plain);
    return Platform::RichText::writeRtf(text);
}

void seedOrganizer(OrganizerModel& organizer)
{
    struct Row {
        const char* word;
        const char* app;
        const char* label;
        std::optional<Tier> tier;
    };
    const Row rows[] = {{"wifi", "Wi-Fi Helper", "Wi-Fi", std::nullopt},
                        {"battery", "Battery Monitor", "Battery", std::nullopt},
                        {"vpn", "FastVPN", "VPN", Tier::hidden},
                        {"music", "Tuner", "Now Playing", Tier::hidden},
                        {"notes", "QuickNotes", "Notes", Tier::alwaysHidden},
                        {"weather", "Weatherman", "Weather", Tier::alwaysHidden}};
    QList<DiscoveredItem> items;
    for (const Row& row : rows) {
        DiscoveredItem item;
        item.itemID = {QStringLiteral("com.example.seed.") + QLatin1String(row.word),
                       QString::fromUtf8(row.label)};
        item.appName = QString::fromUtf8(row.app);
        item.pid = -1;
        items.append(item);
    }
    organizer.setDiscoveredForTesting(items);
    for (qsizetype i = 0; i < items.size(); ++i)
        if (rows[i].tier)
            organizer.setTier(*rows[i].tier, items[i].itemID);
}

void seedClipboard(ClipboardModel& model)
{
    if (!model.items().isEmpty())
        return;
    struct Row {
        ClipItemPtr item;
        bool pinned;
    };
    const QList<Row> rows{
        {ClipItem::makeText(QStringLiteral("https://docs.example.com/guide/getting-started")),
         false},
        {ClipItem::makeText(QStringLiteral(
             "Thanks for the quick turnaround on this \u2014 really appreciate it!")),
         true},
        // Fails the Luhn check: no card anywhere carries it.
        {ClipItem::makeText(QStringLiteral("4111 1111 1111 1112")), false},
        {ClipItem::makeText(QStringLiteral("let total = items.reduce(0) { $0 + $1.amount }")),
         true},
        {ClipItem::makeText(QStringLiteral("sam@example.com")), false},
        {ClipItem::makeText(QStringLiteral("Please find the quarterly report attached. Let me know "
                                           "if any numbers look off before Friday.")),
         false},
        {ClipItem::makeText(QStringLiteral("ssh deploy@192.0.2.15")), false},
        {ClipItem::makeText(address), true},
        {ClipItem::makeImage(sampleClipImage()), false},
        {ClipItem::makeRichText(sampleClipRichText(),
                                QStringLiteral("Status: On track. Ship date moved to Friday.")),
         true},
        {ClipItem::makeGif(sampleAnimatedGIF()), true},
    };
    QList<ClipItemPtr> items;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        rows[i].item->setStarred(rows[i].pinned);
        rows[i].item->setCreatedAt(Platform::clock().now().addSecs(-3600 * i));
        items.append(rows[i].item);
    }
    model.container().insert(items);
}

void seedKavoList(KavoListModel& model)
{
    if (!model.items().isEmpty())
        return;
    const QDateTime now = Platform::clock().now();
    QList<TextReplacement> items{
        TextReplacement::text(QStringLiteral("omw"), QStringLiteral("On my way!"), now),
        TextReplacement::text(QStringLiteral("brb"), QStringLiteral("Be right back."), now),
        TextReplacement::text(QStringLiteral("addr"), address, now),
        TextReplacement::image(QStringLiteral("wave"), sampleAnimatedGIF(), KavoListTypes::gif,
                               now)};
    model.container().insert(items);
}

void seedCalendar(CalendarModel& model)
{
    const QDateTime now = Platform::clock().now();
    const auto event = [&now](const char* id, const char* title, int startMinutes, int endMinutes,
                              const char* calendar, const char* colour) {
        CalendarKit::CalendarEvent e;
        e.id = QString::fromUtf8(id);
        e.title = QString::fromUtf8(title);
        e.start = now.addSecs(60 * startMinutes);
        e.end = now.addSecs(60 * endMinutes);
        e.calendarID = QString::fromUtf8(calendar);
        e.calendarColorHex = QString::fromUtf8(colour);
        return e;
    };
    model.setEventsForTesting(
        {event("standup", "Standup", 30, 60, "work", "#0A84FF"),
         event("design-review", "Design Review", 240, 300, "work", "#0A84FF"),
         event("dentist", "Dentist", 27 * 60, 28 * 60, "personal", "#2BC48A"),
         event("flight", "Flight to NYC", 120 * 60, 125 * 60, "personal", "#2BC48A")},
        {{QStringLiteral("work"), QStringLiteral("Work"), QStringLiteral("#0A84FF"), true},
         {QStringLiteral("personal"), QStringLiteral("Personal"), QStringLiteral("#2BC48A"), true}},
        {});
}

void seedTimer(TimerModel& model)
{
    using TimerKit::TimerSession;
    const double now = TimerKit::ReferenceDate::seconds(Platform::clock().now());
    TimerSession tea = TimerSession::countdown(QStringLiteral("Paused Tea"), 300, now - 50);
    tea.pause(now);
    model.setSessions({TimerSession::countdown(QStringLiteral("Pomodoro (25m)"), 1500, now - 300),
                       TimerSession::stopwatch(QStringLiteral("Focus"), now - 620), tea});
}

void seedCurrency(CurrencyModel& model)
{
    CurrencyKit::RateTable table;
    table.base = QStringLiteral("USD");
    table.rates = {{QStringLiteral("EUR"), 0.893},
                   {QStringLiteral("GBP"), 0.745},
                   {QStringLiteral("MXN"), 18.866},
                   {QStringLiteral("TRY"), 49.943},
                   {QStringLiteral("JPY"), 149.5}};
    table.fetchedAt = Platform::clock().now().addSecs(-1200);
    model.setTable(table);
    model.setPinnedPair(CurrencyKit::PinnedPair{QStringLiteral("USD"), QStringLiteral("EUR")});
}

void seedCalculator(CalculatorModel& model)
{
    using K = CalculatorButton::Kind;
    CalculatorEngine engine;
    const CalculatorButton keys[] = {
        CalculatorButton::digit(1), CalculatorButton::digit(2),  CalculatorButton(K::add),
        CalculatorButton::digit(5), CalculatorButton(K::equals), CalculatorButton::digit(9),
        CalculatorButton(K::sqrt),  CalculatorButton::digit(4),  CalculatorButton(K::multiply),
        CalculatorButton::digit(2), CalculatorButton::digit(5),  CalculatorButton(K::equals)};
    for (const auto& key : keys)
        engine.press(key);
    model.setEngine(engine);
}

// The dock lives in memory only, so it is filled again on every seeded launch.
void seedKavoDock(KavoDockModel& model)
{
    model.add(KavoDockItem::file(
        QUrl::fromLocalFile(QStringLiteral("/home/you/Downloads/Quarterly Report.pdf")),
        Platform::clock().now()));
    model.add(KavoDockItem::image(sampleAnimatedGIF(), Platform::clock().now()));
    model.add(KavoDockItem::fromText(QStringLiteral("1234 Market Street, Suite 500"),
                                     Platform::clock().now()));
}

} // namespace

void insertIfRequested(const SelfCheckContext& context)
{
    LaunchLog::record(QStringLiteral("SeedData.insertIfRequested"));
    context.organizer->reconcileOwnModulesForTesting();
    auto& process = Platform::process();
    if (process.rawEnvironmentValue(QStringLiteral("APP_SEED")) != QStringLiteral("1"))
        return;
    if (!AppStoreOverride::isOverridden()) {
        process.writeStandardOutput(refusal);
        return;
    }
    seedOrganizer(*context.organizer);
    seedClipboard(*context.clipboard);
    seedKavoList(*context.kavoList);
    seedCalendar(*context.calendar);
    seedTimer(*context.timer);
    seedCurrency(*context.currency);
    seedCalculator(*context.calculator);
    if (context.kavoDock)
        seedKavoDock(*context.kavoDock);
}

QByteArray sampleAnimatedGIF()
{
    return CheckGif::solidFrames(32, 32, {systemRed, systemBlue}, 20);
}

} // namespace SeedData
