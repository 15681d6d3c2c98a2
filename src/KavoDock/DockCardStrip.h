#pragma once

#include "Floating/Pieces/FloatingCarouselView.h"
#include "KavoDock/DockCard.h"
#include "KavoDock/DockSurface.h"
#include "KavoDock/FloatingKavoDock.h"

#include <QLayout>
#include <QList>
#include <QString>
#include <QStringList>

class FloatingCollectionLayout;

// The strip of cards that the dock column and the share column both show.
namespace DockCardStrip {

inline void updateCard(DockCard& card, const KavoDockItem& item)
{
    card.setItem(item);
}

inline void updateCard(DockCard& card, const KavoShareRecord& record)
{
    card.setRecord(record);
}

// The share column and the dock column show their lists as the same strip of cards. The strip
// reads `entries` (the column's own list) whenever it builds or updates a card, so the list must
// outlive the strip; the strip is made the first time there is something to show.
template <typename Entry>
void show(FloatingKavoDock& dock, const QList<Entry>& entries, const QString& testPrefix,
          FloatingCollectionLayout* layout, DockSurface* surface, FloatingCarousel*& carousel)
{
    QStringList ids;
    for (const Entry& entry : entries)
        ids.append(entry.id.toString(QUuid::WithoutBraces));
    if (!entries.isEmpty() && !carousel) {
        carousel = new FloatingCarousel(
            ids, QSizeF(DockCard::cardSize), true, QVariant(0), testPrefix,
            QStringLiteral("Earlier"), QStringLiteral("Later"),
            [&dock, &entries](int i) -> QWidget* {
                if (i < 0 || i >= entries.size())
                    return nullptr;
                auto* card = new DockCard(dock, entries.at(i));
                card->setSelected(dock.state().selection().contains(entries.at(i).id));
                return card;
            },
            layout, surface);
        carousel->setCardUpdater([&entries](QWidget* card, int i) {
            if (auto* c = qobject_cast<DockCard*>(card); c && i < entries.size())
                updateCard(*c, entries.at(i));
        });
        surface->layout()->addWidget(carousel);
    } else if (carousel) {
        carousel->setIds(ids);
    }
    if (carousel)
        for (int i = 0; i < entries.size(); ++i)
            if (auto* card = qobject_cast<DockCard*>(carousel->card(i)))
                card->setSelected(dock.state().selection().contains(card->id()));
}

} // namespace DockCardStrip
