#include "Calendar/EventViews.h"

#include "CalendarKit/CalendarColor.h"
#include "CalendarKit/CalendarEventDetails.h"
#include "ChronoKit/HourCycle.h"
#include "Floating/Look/LookHelpers.h"
#include "Floating/Look/Theme.h"
#include "Platform/Pasteboard.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"
#include "Platform/Workspace.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace Details = CalendarKit::CalendarEventDetails;
using CalendarKit::CalendarEvent;

namespace {

QColor calendarColor(const std::optional<QString>& hex)
{
    if (const auto rgb = CalendarKit::CalendarColor::color(hex))
        return QColor(rgb->red, rgb->green, rgb->blue);
    return ThemeStore::shared().theme().accent();
}

class Dot : public QWidget {
public:
    Dot(QColor color, int size, QWidget* parent = nullptr) : QWidget(parent), color_(color)
    {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color_);
        p.drawEllipse(rect());
    }

private:
    QColor color_;
};

// Event text is the user's data: never read as markup, and there to be copied.
QLabel* selectableText(const QString& text)
{
    QLabel* label = LookHelpers::plainLabel(text, nullptr);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLabel* symbol(const QString& name, const QWidget* reference, QWidget* parent = nullptr)
{
    auto* icon = new QLabel(parent);
    icon->setPixmap(Platform::symbolPixmap(name, QSize(14, 14),
                                           reference->palette().placeholderText().color()));
    icon->setFixedSize(16, 16);
    return icon;
}

QWidget* detailLine(const QString& text, const QString& systemImage, QWidget* reference)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(symbol(systemImage, reference), 0, Qt::AlignTop);
    layout->addWidget(selectableText(text), 1);
    return row;
}

} // namespace

EventRow::EventRow(const CalendarEvent& event, const QTimeZone& zone, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(8);
    row->addWidget(new Dot(calendarColor(event.calendarColorHex), 4));
    QLabel* time = LookHelpers::caption(nullptr);
    time->setTextFormat(Qt::PlainText);
    time->setText(timeText(event, zone));
    time->setFixedWidth(64);
    row->addWidget(time);
    auto* title = new QLabel;
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(QStringLiteral("calendar.row.title"));
    title->setText(QFontMetrics(title->font()).elidedText(event.title, Qt::ElideRight, 180));
    title->setToolTip(QString());
    row->addWidget(title, 1);
    row->addWidget(symbol(QStringLiteral("chevron.right"), this));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString EventRow::timeText(const CalendarEvent& event, const QTimeZone& zone)
{
    if (event.isAllDay)
        return QStringLiteral("All day");
    return ChronoKit::hourMinuteText(event.start, zone);
}

MacEventDetail::MacEventDetail(const CalendarEvent& event, const QTimeZone& zone, QWidget* parent)
    : QWidget(parent), event_(event), zone_(zone), copied_(new QLabel)
{
    clearCopied_.setSingleShot(true);
    clearCopied_.setInterval(1500);
    connect(&clearCopied_, &QTimer::timeout, this, [this] { copied_->hide(); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 8, 12, 8);
    auto* back = new QToolButton;
    back->setObjectName(QStringLiteral("calendar.detail.back"));
    back->setText(QStringLiteral("Agenda"));
    back->setIcon(QIcon(Platform::symbolPixmap(QStringLiteral("chevron.backward"), QSize(14, 14),
                                               ThemeStore::shared().theme().accent())));
    back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    back->setAutoRaise(true);
    back->setToolTip(QStringLiteral("Back to the Agenda"));
    connect(back, &QToolButton::clicked, this, &MacEventDetail::backRequested);
    header->addWidget(back);
    header->addStretch();
    copied_->setTextFormat(Qt::PlainText);
    copied_->setForegroundRole(QPalette::PlaceholderText);
    copied_->setObjectName(QStringLiteral("calendar.detail.copied"));
    copied_->hide();
    header->addWidget(copied_);
    const auto copyAll = [this] {
        copy(Details::copyText(event_, zone_, QLocale()), QStringLiteral("Event Details Copied"));
    };
    auto* copyAllButton = new QToolButton;
    copyAllButton->setObjectName(QStringLiteral("calendar.detail.copyAll"));
    copyAllButton->setIcon(QIcon(Platform::symbolPixmap(QStringLiteral("doc.on.doc"), QSize(14, 14),
                                                        palette().windowText().color())));
    copyAllButton->setToolTip(QStringLiteral("Copy Event Details"));
    connect(copyAllButton, &QToolButton::clicked, this, copyAll);
    header->addWidget(copyAllButton);
    outer->addLayout(header);
    outer->addWidget(LookHelpers::divider(nullptr, QFrame::Plain));

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget;
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(12, 12, 12, 12);
    rows->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(new Dot(calendarColor(event.calendarColorHex), 8), 0, Qt::AlignVCenter);
    auto* title = selectableText(event.title);
    title->setObjectName(QStringLiteral("calendar.detail.title"));
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.25);
    big.setWeight(QFont::DemiBold);
    title->setFont(big);
    titleRow->addWidget(title, 1);
    titleRow->addWidget(copyButton(event.title, QStringLiteral("Copy Title")));
    rows->addLayout(titleRow);

    rows->addWidget(detailLine(Details::whenText(event, zone, QLocale()),
                               event.isAllDay ? QStringLiteral("sun.max") : QStringLiteral("clock"),
                               this));
    if (event.recurrenceSummary || event.isRecurring)
        rows->addWidget(detailLine(event.recurrenceSummary.value_or(QStringLiteral("Repeats")),
                                   QStringLiteral("repeat"), this));
    if (const auto calendar = Details::nonEmpty(event.calendarTitle))
        rows->addWidget(detailLine(*calendar, QStringLiteral("calendar"), this));
    if (const auto location = Details::nonEmpty(event.location)) {
        auto* row = new QHBoxLayout;
        row->addWidget(detailLine(*location, QStringLiteral("mappin.and.ellipse"), this), 1);
        row->addWidget(copyButton(*location, QStringLiteral("Copy Location")));
        rows->addLayout(row);
    }
    for (const QUrl& url : Details::links(event)) {
        const QString text = Details::absoluteString(url);
        auto* row = new QHBoxLayout;
        row->addWidget(symbol(QStringLiteral("link"), this), 0, Qt::AlignTop);
        auto* link = new QPushButton;
        link->setFlat(true);
        link->setObjectName(QStringLiteral("calendar.detail.link"));
        link->setText(QFontMetrics(link->font()).elidedText(text, Qt::ElideRight, 200));
        link->setToolTip(linkHelp(url));
        link->setStyleSheet(QStringLiteral("text-align: left; color: palette(link);"));
        link->setEnabled(opensLink(url));
        connect(link, &QPushButton::clicked, this, [url] { openLink(url); });
        row->addWidget(link, 1);
        row->addWidget(copyButton(text, QStringLiteral("Copy Link")));
        rows->addLayout(row);
    }
    if (const auto notes = Details::nonEmpty(event.notes)) {
        auto* heading = new QHBoxLayout;
        auto* label = new QLabel(QStringLiteral("Notes"));
        QFont f = label->font();
        f.setWeight(QFont::DemiBold);
        label->setFont(f);
        label->setForegroundRole(QPalette::PlaceholderText);
        heading->addWidget(label);
        heading->addStretch();
        heading->addWidget(copyButton(*notes, QStringLiteral("Copy Notes")));
        rows->addLayout(heading);
        rows->addWidget(selectableText(*notes));
    }
    auto* copyAllBordered = new QPushButton(QStringLiteral("Copy Event Details"));
    copyAllBordered->setObjectName(QStringLiteral("calendar.detail.copyAllBordered"));
    connect(copyAllBordered, &QPushButton::clicked, this, copyAll);
    rows->addWidget(copyAllBordered, 0, Qt::AlignLeft);
    rows->addStretch();
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
}

QAbstractButton* MacEventDetail::copyButton(const QString& text, const QString& label)
{
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setIcon(QIcon(Platform::symbolPixmap(QStringLiteral("doc.on.doc"), QSize(12, 12),
                                                 palette().placeholderText().color())));
    button->setToolTip(label);
    button->setAccessibleName(label);
    connect(button, &QToolButton::clicked, this,
            [this, text] { copy(text, QStringLiteral("Copied")); });
    return button;
}

void MacEventDetail::copy(const QString& text, const QString& confirmation)
{
    Platform::PlainPasteboard::copy(text);
    copied_->setText(confirmation);
    copied_->show();
    clearCopied_.start();
}

bool MacEventDetail::opensLink(const QUrl& url)
{
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"),
                                     QStringLiteral("mailto"), QStringLiteral("tel")};
    return url.isValid() && schemes.contains(url.scheme().toLower());
}

QString MacEventDetail::linkHelp(const QUrl& url)
{
    const QString host = url.host(QUrl::FullyEncoded);
    return QStringLiteral("Open ") + (host.isEmpty() ? QStringLiteral("Link") : host);
}

bool MacEventDetail::openLink(const QUrl& url)
{
    if (!opensLink(url))
        return false;
    return Platform::workspace().open(url);
}

void MacEventDetail::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        emit backRequested();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
