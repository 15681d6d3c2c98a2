#pragma once

#include "Files/FileEntry.h"

#include <QIcon>
#include <QImage>
#include <QSizeF>
#include <QWidget>

class MotionValue;

// `FileThumbnailView`: the picture area of a file card. It shows the file type's icon at once,
// faded while the thumbnail is being looked up, and the thumbnail in its place once it comes
// (fading in), or the icon at full strength when there is none; movies carry a play badge
// over either. It asks only once it is shown, so cards built off screen cost nothing.
class FileThumbnailView final : public QWidget {
    Q_OBJECT
public:
    static constexpr double iconShare = 0.62;
    static constexpr double waitingIconOpacity = 0.6;
    static constexpr double cornerRadius = 6;
    static constexpr int fadeMilliseconds = 200;
    static constexpr int badgeSize = 36;

    FileThumbnailView(FileEntry entry, const QSizeF& size, QWidget* parent = nullptr);

    const FileEntry& entry() const { return entry_; }
    // A new entry (or a changed file) looks up again; the old picture stays until it is known.
    void setEntry(FileEntry entry);

    const QImage& image() const { return image_; }
    bool isLoaded() const { return loaded_; }
    double iconOpacity() const { return loaded_ ? 1.0 : waitingIconOpacity; }
    bool showsPlayBadge() const;
    // The opacity the thumbnail is drawn at (below 1 while it fades in).
    double imageOpacity() const;

    QSize sizeHint() const override { return size_.toSize(); }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void lookUp();
    QPixmap icon(int side);

    FileEntry entry_;
    QSizeF size_;
    QString askedKey_;
    QImage image_;
    bool loaded_ = false;
    MotionValue* fade_ = nullptr;
};
