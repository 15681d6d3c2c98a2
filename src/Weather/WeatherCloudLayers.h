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
    // The layers' width in points as first drawn at 2× (scaled copies keep it), where the
    // mirrored ones are placed.
    double width = 0;
    // The same bitmaps mirrored, for the cards whose seed mirrors the clouds.
    std::optional<QImage> farMirrored;
    std::optional<QImage> nearMirrored;

    // The cached layers, or freshly prepared ones.
    static const WeatherCloudLayers& layers(const WeatherForecastKit::WeatherScene& scene,
                                            QSizeF size, bool dark);
    // The same layers at `ratio` device pixels per point, scaled down once from the 2× ones
    // as each frame would scale them, so that a frame copies them instead; the 2× ones where
    // `ratio` is 2 or no ratio at all.
    static const WeatherCloudLayers& layers(const WeatherForecastKit::WeatherScene& scene,
                                            QSizeF size, bool dark, double ratio);
};
