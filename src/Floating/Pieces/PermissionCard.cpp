#include "Floating/Pieces/PermissionCard.h"

#include "Floating/Panels/PanelDecoration.h"
#include "Platform/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QString PermissionCard::headline(const QString& folderName)
{
    return tr("Tolvane can't see your %1").arg(folderName);
}

QString PermissionCard::explanation(const QString& folderName)
{
    // The desktop keeps no per-app folder permissions: what stands in the way is the folder's
    // own permissions, which no settings pane of ours changes.
    return tr("Your account isn't allowed to read the %1 folder. Check its permissions, then "
              "try again.")
        .arg(folderName);
}

PermissionCard::PermissionCard(QString folderName, std::function<void()> retry, QWidget* parent)
    : QWidget(parent), folderName_(std::move(folderName))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(spacing);
    layout->setAlignment(Qt::AlignLeading | Qt::AlignTop);

    auto* headlineRow = new QHBoxLayout;
    headlineRow->setContentsMargins(0, 0, 0, 0);
    auto* lock =
        PanelDecoration::glyphLabel(QStringLiteral("lock.fill"), {symbolSize, symbolSize}, this);
    headlineRow->addWidget(lock, 0, Qt::AlignVCenter);
    headline_ = new QLabel(headline(folderName_), this);
    headline_->setTextFormat(Qt::PlainText);
    headline_->setFont(PanelDecoration::headlineFont());
    headline_->setWordWrap(true);
    headlineRow->addWidget(headline_, 1);
    layout->addLayout(headlineRow);

    explanation_ = new QLabel(explanation(folderName_), this);
    explanation_->setTextFormat(Qt::PlainText);
    explanation_->setFont(PanelDecoration::captionFont());
    explanation_->setWordWrap(true); // wraps rather than being cut off
    QPalette secondary = explanation_->palette();
    secondary.setColor(QPalette::WindowText, PanelDecoration::secondaryLabel(this));
    explanation_->setPalette(secondary);
    layout->addWidget(explanation_);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    retry_ = new QPushButton(tr("Try Again"), this);
    retry_->setFont(PanelDecoration::captionFont());
    buttons->addWidget(retry_);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    if (retry)
        connect(retry_, &QPushButton::clicked, this, [retry = std::move(retry)] { retry(); });

    setFixedWidth(cardWidth);
    PanelDecoration::surface(this, FloatingSurfaces::permissionCard);
}
