#include "Floating/Pieces/PanelHeader.h"

#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Pieces/HoverHints.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel* plainLabel(const QString& text, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Titles are shown verbatim: a name with markup characters stays text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return label;
}

} // namespace

PanelHeader::PanelHeader(QString title, std::optional<QString> hint, QWidget* parent)
    : QWidget(parent), title_(std::move(title)), hint_(std::move(hint))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->setAlignment(Qt::AlignLeading | Qt::AlignTop);

    titleLabel_ = plainLabel(title_, PanelDecoration::headlineFont(), this);
    layout->addWidget(titleLabel_);
    if (hint_) {
        // The hint may carry rich styling of its own; the caller localises it.
        hintLabel_ = plainLabel(*hint_, PanelDecoration::captionFont(), this);
        hintLabel_->setTextFormat(Qt::AutoText);
        hintLabel_->setWordWrap(true);
        // Fainter than the title in the panel's own palette, so it follows the appearance.
        hintLabel_->setForegroundRole(QPalette::PlaceholderText);
        layout->addWidget(hintLabel_);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    HoverHints& hints = HoverHints::shared();
    setShowUsageHints(hints.usageHintsOn());
    connect(&hints, &HoverHints::usageHintsChanged, this,
            [this] { setShowUsageHints(HoverHints::shared().usageHintsOn()); });
}

void PanelHeader::setShowUsageHints(bool on)
{
    showUsageHints_ = on;
    if (hintLabel_)
        hintLabel_->setVisible(isHintShown());
}
