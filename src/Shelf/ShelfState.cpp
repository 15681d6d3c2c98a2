#include "Shelf/ShelfState.h"

#include <algorithm>
#include <cmath>

double ShelfState::Entry::width() const
{
    if (icon.kind != ShelfIcon::Kind::glyph || icon.image.height() <= 0)
        return minTileWidth;
    const double v = double(icon.image.width()) / icon.image.height() * 20 + 20;
    if (v < minTileWidth)
        return minTileWidth;
    return std::ceil(std::min(v, maxTileWidth));
}

void ShelfState::setEntries(const QList<Entry>& entries)
{
    entries_ = entries;
    emit changed();
}

void ShelfState::setFocus(std::optional<int> focus)
{
    if (focus == focus_)
        return;
    focus_ = focus;
    emit changed();
}

void ShelfState::setAvailableWidth(double width)
{
    if (width == availableWidth_)
        return;
    availableWidth_ = width;
    emit changed();
}

QList<QList<int>> ShelfState::wrap(const QList<double>& widths, double maxWidth)
{
    QList<QList<int>> rows;
    QList<int> current;
    double sum = 0;
    for (int i = 0; i < widths.size(); ++i) {
        const double w = widths[i];
        if (current.isEmpty()) {
            current.append(i);
            sum = w;
        } else if (sum + gap + w <= maxWidth) {
            current.append(i);
            sum += gap + w;
        } else {
            rows.append(current);
            current = {i};
            sum = w;
        }
    }
    if (!current.isEmpty())
        rows.append(current);
    return rows;
}

void ShelfState::layOut()
{
    QList<double> widths;
    for (const auto& entry : entries_)
        widths.append(entry.width());
    QList<QList<int>> rows = wrap(widths, availableWidth_);
    if (rows.size() > 1) {
        // The narrowest width that still needs only as many rows: even rows, no tile shrunk.
        const auto n = rows.size();
        double lo =
            widths.isEmpty() ? minTileWidth : *std::max_element(widths.begin(), widths.end());
        double hi = availableWidth_;
        for (int step = 0; step < 24; ++step) {
            const double mid = (lo + hi) * 0.5;
            if (wrap(widths, mid).size() > n)
                lo = mid;
            else
                hi = mid;
        }
        rows = wrap(widths, hi);
    }
    QHash<int, double> centres;
    double widest = 0;
    for (const auto& row : rows) {
        double rowWidth = row.isEmpty() ? 0 : gap * (row.size() - 1);
        for (const int i : row)
            rowWidth += widths[i];
        widest = std::max(widest, rowWidth);
        double x = -rowWidth / 2;
        for (const int i : row) {
            centres.insert(i, x + widths[i] / 2);
            x += widths[i] + gap;
        }
    }
    std::optional<QSizeF> size;
    if (!rows.isEmpty()) {
        const auto r = std::min<qsizetype>(rows.size(), visibleRows);
        size = QSizeF(std::max(widest, 30.0), tileHeight * r + gap * (r - 1) + 38);
    } else {
        size = QSizeF(emptyWidth, emptyHeight);
    }
    QList<QList<Entry>> rowEntries;
    for (const auto& row : rows) {
        QList<Entry> list;
        for (const int i : row)
            list.append(entries_[i]);
        rowEntries.append(list);
    }
    rows_ = rows;
    centres_ = centres;
    objectsSize_ = size;
    rowEntries_ = rowEntries;
    if (focus_ && *focus_ >= entries_.size())
        focus_ = entries_.isEmpty() ? std::nullopt : std::optional<int>(int(entries_.size()) - 1);
    emit changed();
}

std::optional<int> ShelfState::row(int entryIndex) const
{
    for (int r = 0; r < rows_.size(); ++r) {
        if (rows_[r].contains(entryIndex))
            return r;
    }
    return std::nullopt;
}
