#include "CitySearchKit/PlaceFinder.h"

#include <QTimer>

namespace CitySearchKit {

namespace {

PlaceFinder::Factory& installedFactory()
{
    static PlaceFinder::Factory factory;
    return factory;
}

const QString noService = QStringLiteral("no place search is installed");

class MissingFinder final : public PlaceFinder {
public:
    void complete(const QString&, QObject* context, CompletionHandler done) override
    {
        QTimer::singleShot(0, context, [done = std::move(done)] {
            done(CompletionAnswer{FinderOutcome::failed, {}, noService});
        });
    }
    void lookUp(const std::optional<PlaceCompletion>&, const QString&, QObject* context,
                LookupHandler done) override
    {
        QTimer::singleShot(0, context, [done = std::move(done)] {
            done(LookupAnswer{FinderOutcome::failed, {}, noService});
        });
    }
};

} // namespace

void PlaceFinder::setFactory(Factory factory)
{
    installedFactory() = std::move(factory);
}

std::unique_ptr<PlaceFinder> PlaceFinder::make()
{
    if (const Factory& factory = installedFactory())
        return factory();
    return std::make_unique<MissingFinder>();
}

} // namespace CitySearchKit
