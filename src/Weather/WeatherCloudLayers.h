#pragma once

#include "WeatherForecastKit/WeatherScene.h"

#include <QImage>
#include <QSizeF>

#include <optional>

// The two cloud bitmaps of one scene and card size, painted once at 2× and then only drawn,
// shifted sideways, in every frame of every card that shows the same kind, night, appearance
// and whole-point size. The cache lives as long as the process (a handful of entries: the
// cards come in a few sizes) and belongs to the main thread.
struct WeatherCloudLayers {
    std::optional<QImage> far;
    std::optional<QImage> near;
    double scale = 2;
    // Extra width on each side of the card, so that the layers can drift.
    double margin = 0;
    // The same bitmaps mirrored, for the cards whose seed mirrors the clouds.
    std::optional<QImage> farMirrored;
    std::optional<QImage> nearMirrored;

    // The cached layers, or freshly prepared ones.
    static const WeatherCloudLayers& layers(const WeatherForecastKit::WeatherScene& scene,
                                            QSizeF size, bool dark);
};
