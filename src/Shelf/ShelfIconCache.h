#pragma once

#include "Shelf/DiscoveredItem.h"
#include "Shelf/ShelfIcon.h"
#include "ShelfKit/MenuBarItemID.h"

#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>

#include <optional>

// Chooses what each Shelf tile shows and keeps the glyphs it has cut from the bar: in memory,
// and as PNG files in "ShelfIcons" beside "Organizer.json" with an "index.json" listing them
// ({"bundleID", "itemLabel", "file", "template"} per glyph). App icons are rendered once per
// app and reused. Captures happen only in runs started with "--shelf-capture-icons". Main
// thread only; nothing here reports an error.
class ShelfIconCache final {
public:
    static constexpr int appIconSize = 26;
    static constexpr int maxFileNameCharacters = 120;
    static constexpr int maxFileNameBytes = 200;

    static ShelfIconCache& shared();

    // The glyph folder (not created by asking).
    static QString directory();
    // The file name a glyph of the id gets, before any clash suffix.
    static QString fileName(const MenuBarItemID& id);

    ShelfIcon icon(const MenuBarItemID& id, const std::optional<DiscoveredItem>& info);
    // Captures the item's glyph from the bar when the run asks for captures, Screen Recording
    // is granted, the frame is larger than 2 × 2 and no glyph is known or being captured.
    void captureIfNeeded(const MenuBarItemID& id, qint64 pid, const QRectF& frame);
    // Extracts a glyph from a capture and keeps it; false when none could be extracted.
    bool store(const QImage& capture, const MenuBarItemID& id);
    bool hasGlyph(const MenuBarItemID& id);
    int renders() const { return renders_; }
    void resetForTesting();
    // Forgets what this run knows, as a new run would, and leaves the folder alone.
    void forgetForTesting();

private:
    ShelfIconCache() = default;
    void loadIfNeeded();
    void save(const QImage& glyph, const MenuBarItemID& id, bool isTemplate);

    struct Glyph {
        QImage image;
        bool isTemplate = false;
    };
    QHash<MenuBarItemID, Glyph> glyphs_;
    QHash<QString, QImage> appIcons_;
    bool loaded_ = false;
    QSet<MenuBarItemID> capturing_;
    int renders_ = 0;
};
