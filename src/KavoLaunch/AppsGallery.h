#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class FloatingCarousel;
class FloatingCollectionLayout;
class FloatingLaunchState;

// `AppsGallery`: the Fave Apps section: a strip of app cards in the favourites' order, closed
// by the Add card, which runs the app chooser and takes dropped apps.
class AppsGallery final : public QWidget {
    Q_OBJECT
public:
    AppsGallery(bool horizontal, FloatingLaunchState& state, FloatingCollectionLayout* layout,
                QWidget* parent = nullptr);
    FloatingCarousel* carousel() const { return strip_; }

private:
    void refresh();
    QStringList ids() const;
    bool horizontal_;
    FloatingLaunchState& state_;
    QPointer<FloatingCollectionLayout> layout_;
    FloatingCarousel* strip_ = nullptr;
};
