#include "Floating/Pieces/MessageCard.h"

#include "Floating/Look/PanelDecoration.h"
#include "Platform/Symbols.h"

#include <QLabel>
#include <QPushButton>
#include <QTextLayout>
#include <QVBoxLayout>

QStringList MessageCard::wrappedLines(const QString& message, const QFont& font, int width,
                                      int maxLines)
{
    QStringList lines;
    if (maxLines <= 0)
        return lines;
    QTextLayout layout(message, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            // The last line allowed takes the rest of the text, cut to fit.
            const QString rest = message.mid(line.textStart()).simplified();
            lines.append(QFontMetrics(font).elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(message.mid(line.textStart(), line.textLength()).trimmed());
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

    const QColor secondary = PanelDecoration::secondaryLabel(this);
    QPalette secondaryPalette = palette();
    secondaryPalette.setColor(QPalette::WindowText, secondary);

    auto* glyph = new QLabel(this);
    glyph->setPixmap(
        Platform::symbolPixmap(symbol_, {symbolSize, symbolSize}, secondary, devicePixelRatioF()));
    glyph->setAlignment(Qt::AlignCenter);
    layout->addWidget(glyph, 0, Qt::AlignHCenter);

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
        messageLabel_->setPalette(secondaryPalette);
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
}
