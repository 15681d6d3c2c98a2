#include "Platform/PlaceSearch.h"

#include <QTimer>

namespace Platform {

void PlaceSearch::lookUp(const PlaceCompletion& completion, QObject* context, LookupHandler done)
{
    if (completion.item) {
        QTimer::singleShot(0, context, [done = std::move(done), item = *completion.item] {
            done(PlaceLookup{PlaceSearchOutcome::found, {item}, {}});
        });
        return;
    }
    const QString query = completion.subtitle.isEmpty()
                              ? completion.title
                              : completion.title + QStringLiteral(", ") + completion.subtitle;
    lookUp(query, context, std::move(done));
}

} // namespace Platform
