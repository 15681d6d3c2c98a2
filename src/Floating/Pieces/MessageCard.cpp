#include "Floating/Pieces/MessageCard.h"

#include "Floating/Panels/PanelDecoration.h"
#include "Platform/Symbols.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextLayout>
#include <QVBoxLayout>

QStringList MessageCard::wrappedLines(const QString& message, const QFont& font, int width,
                                      int maxLines, Breaks breaks)
{
    QStringList lines;
    if (maxLines <= 0)
        return lines;
    const QFontMetrics metrics(font);
    QTextLayout layout(message, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(breaks == Breaks::anywhere ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                  : QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            // The last line allowed takes the rest of the text, cut to fit.
            const QString rest = message.mid(line.textStart()).simplified();
            lines.append(metrics.elidedText(rest, Qt::ElideRight, width));
            break;
        }
        const QString text = message.mid(line.textStart(), line.textLength()).trimmed();
        // Between words only, a word wider than the line overruns it: cut it there.
        lines.append(breaks == Breaks::betweenWords && line.naturalTextWidth() > width
                         ? metrics.elidedText(text, Qt::ElideRight, width)
                         : text);
    }
    layout.endLayout();
    return lines;
}

MessageCard::MessageCard(QString symbol, QString title, std::optional<QString> message,
                         std::optional<QString> actionTitle, std::function<void()> action,
                         QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbol))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(spacing);
    layout->setAlignment(Qt::AlignCenter);

    glyph_ = new QLabel(this);
    glyph_->setAlignment(Qt::AlignCenter);
    layout->addWidget(glyph_, 0, Qt::AlignHCenter);

    titleLabel_ = new QLabel(title, this);
    titleLabel_->setTextFormat(Qt::PlainText); // shown verbatim
    titleLabel_->setFont(PanelDecoration::headlineFont());
    titleLabel_->setAlignment(Qt::AlignCenter);
    layout->addWidget(titleLabel_, 0, Qt::AlignHCenter);

    if (message) {
        const QFont font = PanelDecoration::captionFont();
        messageLabel_ = new QLabel(
            wrappedLines(*message, font, messageWidth, messageLines).join(QLatin1Char('\n')), this);
        messageLabel_->setTextFormat(Qt::PlainText);
        messageLabel_->setFont(font);
        // The faint text colour of the card's palette, which reads on the card in either
        // appearance and follows the panel when it switches.
        messageLabel_->setForegroundRole(QPalette::PlaceholderText);
        messageLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        messageLabel_->setMaximumWidth(messageWidth);
        layout->addWidget(messageLabel_, 0, Qt::AlignHCenter);
    }

    if (hasButton(actionTitle, action)) {
        layout->addSpacing(buttonTopSpace);
        // Shown verbatim: a button would take "&" for a mnemonic marker and hide it.
        actionButton_ =
            new QPushButton(QString(*actionTitle).replace(u'&', QStringLiteral("&&")), this);
        actionButton_->setFont(PanelDecoration::captionFont());
        connect(actionButton_, &QPushButton::clicked, this,
                [action = std::move(action)] { action(); });
        layout->addWidget(actionButton_, 0, Qt::AlignHCenter);
    }

    setMinimumWidth(minimumWidth);
    PanelDecoration::surface(this, FloatingSurfaces::messageCard);
    applySecondaryColour();
}

void MessageCard::applySecondaryColour()
{
    glyph_->setPixmap(Platform::symbolPixmap(symbol_, {symbolSize, symbolSize},
                                             PanelDecoration::secondaryLabel(this),
                                             devicePixelRatioF()));
}

void MessageCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A card is mostly built before it joins its panel, whose appearance may be dark, and the
    // panel may switch appearance while the card shows: the symbol follows the card's palette
    // instead of the one it was built with.
    if (event->type() == QEvent::PaletteChange)
        applySecondaryColour();
}
