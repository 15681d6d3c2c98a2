#pragma once

#include "Shelf/ShelfIcon.h"
#include "ShelfKit/MenuBarItemID.h"
#include "ShelfKit/Tier.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSizeF>

#include <optional>

// The Shelf panel's entries and their layout, worked out without any view so the panel can
// be sized and placed before it shows: tiles wrap into rows no wider than `availableWidth`,
// balanced so the rows come out even, each row centred on one middle line. Main thread only.
class ShelfState final : public QObject {
    Q_OBJECT
public:
    static constexpr double tileHeight = 40;
    static constexpr double gap = 8;
    static constexpr double minTileWidth = 40;
    static constexpr double maxTileWidth = 104;
    static constexpr int visibleRows = 4;
    // The note shown when nothing is shelved.
    static constexpr double emptyWidth = 214;
    static constexpr double emptyHeight = 34;

    struct Entry {
        MenuBarItemID id;
        int index = 0;
        QString name;
        ShelfIcon icon;
        Tier tier = Tier::hidden;

        // 40 pt, or for a glyph 20 pt high its width plus 20, up to 104 (whole points).
        double width() const;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    const QList<Entry>& entries() const { return entries_; }
    void setEntries(const QList<Entry>& entries);
    const QList<QList<int>>& rows() const { return rows_; }
    const QList<QList<Entry>>& rowEntries() const { return rowEntries_; }
    std::optional<int> focus() const { return focus_; }
    void setFocus(std::optional<int> focus);
    double availableWidth() const { return availableWidth_; }
    void setAvailableWidth(double width);
    const QHash<int, double>& centres() const { return centres_; }
    std::optional<QSizeF> objectsSize() const { return objectsSize_; }

    void layOut();
    // The first row holding the entry; none when no row does.
    std::optional<int> row(int entryIndex) const;

    // The greedy line breaker: indexes in order, a row closes when the next tile would pass
    // `maxWidth` (a tile wider than that still gets a row of its own).
    static QList<QList<int>> wrap(const QList<double>& widths, double maxWidth);

signals:
    void changed();

private:
    QList<Entry> entries_;
    QList<QList<int>> rows_;
    QList<QList<Entry>> rowEntries_;
    std::optional<int> focus_;
    double availableWidth_ = 1200;
    QHash<int, double> centres_;
    std::optional<QSizeF> objectsSize_;
};
