#include "KavoLaunch/AppsGallery.h"

#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Pieces/FloatingCarouselView.h"
#include "KavoLaunch/AddCard.h"
#include "KavoLaunch/AppCard.h"
#include "KavoLaunch/FloatingLaunchState.h"
#include "KavoLaunch/LaunchCards.h"
#include "KavoLaunch/LaunchFavorites.h"

#include <QBoxLayout>

AppsGallery::AppsGallery(bool horizontal, FloatingLaunchState& state,
                         FloatingCollectionLayout* layout, QWidget* parent)
    : QWidget(parent), horizontal_(horizontal), state_(state), layout_(layout)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    strip_ = new FloatingCarousel(
        ids(), QSizeF(LaunchCards::appCardSize), horizontal_, state_.scrollRequest(),
        LaunchCards::testPrefix, QStringLiteral("Earlier"), QStringLiteral("Later"),
        [this](int i) -> QWidget* {
            const auto& apps = state_.favorites().apps();
            if (i >= 0 && i < apps.size())
                return new AppCard(apps[i], i, int(apps.size()), state_);
            // The chooser runs its own event loop, through which this strip may go: what it
            // chose goes to the store, which outlives it.
            auto* favorites = &state_.favorites();
            auto* add = new AddCard(apps.isEmpty() ? QStringLiteral("Add your favourite apps")
                                                   : QStringLiteral("Add Apps"),
                                    QStringLiteral("plus"), LaunchCards::appCardSize, [favorites] {
                                        const auto chosen = LaunchFavorites::openPanel(true);
                                        if (!chosen.isEmpty())
                                            favorites->addApps(chosen);
                                    });
            add->setDropHandler([favorites](const QStringList& paths) {
                QMetaObject::invokeMethod(
                    favorites, [favorites, paths] { favorites->addApps(paths); },
                    Qt::QueuedConnection);
            });
            return add;
        },
        layout_, this);
    box->addWidget(strip_);
    connect(&state_.favorites(), &LaunchFavorites::appsChanged, this, &AppsGallery::refresh);
    connect(&state_.favorites(), &LaunchFavorites::runningChanged, this, [this] {
        for (auto* card : findChildren<AppCard*>())
            card->update();
    });
    connect(&state_, &FloatingLaunchState::changed, this,
            [this] { strip_->setResetToken(state_.scrollRequest()); });
}

QStringList AppsGallery::ids() const
{
    QStringList ids;
    for (const FaveApp& app : state_.favorites().apps())
        ids << app.path;
    ids << QStringLiteral("add");
    return ids;
}

void AppsGallery::refresh()
{
    // Positions, counts and the Add card's title follow the list: build every card again.
    strip_->setIds({});
    strip_->setIds(ids());
}
