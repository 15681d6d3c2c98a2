#include "KavoLaunch/MissingCard.h"

#include "Floating/Panels/PanelDecoration.h"
#include "KavoLaunch/FloatingLaunchState.h"
#include "KavoLaunch/LaunchCards.h"
#include "Platform/PlainToolTip.h"
#include "Platform/Symbols.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

MissingCard::MissingCard(FavoriteItem item, FloatingLaunchState& state, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(LaunchCards::fileCardSize);
    PanelDecoration::surface(this, {16, 0.45});
    // A favourite's path may come from another computer: text, never markup.
    setToolTip(Platform::plainToolTip(item.path));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(10, 10, 10, 10);
    box->setSpacing(8);
    box->setAlignment(Qt::AlignCenter);
    auto* symbol = PanelDecoration::secondaryGlyphLabel(QStringLiteral("questionmark.folder"),
                                                        QSize(34, 34), this);
    box->addWidget(symbol, 0, Qt::AlignHCenter);
    QFont captionFont = PanelDecoration::captionFont();
    captionFont.setWeight(QFont::Medium);
    auto* name = new QLabel(this);
    name->setTextFormat(Qt::PlainText);
    name->setFont(captionFont);
    name->setTextFormat(Qt::PlainText);
    name->setText(QFontMetrics(captionFont)
                      .elidedText(QFileInfo(item.path).fileName(), Qt::ElideMiddle, 150));
    box->addWidget(name, 0, Qt::AlignHCenter);
    auto* note = new QLabel(QStringLiteral("Not found"), this);
    note->setFont(PanelDecoration::captionFont());
    box->addWidget(note, 0, Qt::AlignHCenter);
    auto* remove = new QPushButton(QStringLiteral("Remove"), this);
    remove->setFont(PanelDecoration::captionFont());
    auto* favorites = &state.favorites();
    const QString path = item.path;
    connect(remove, &QPushButton::clicked, favorites, [favorites, path] {
        QMetaObject::invokeMethod(
            favorites, [favorites, path] { favorites->removeItem(path); }, Qt::QueuedConnection);
    });
    box->addWidget(remove, 0, Qt::AlignHCenter);
}
