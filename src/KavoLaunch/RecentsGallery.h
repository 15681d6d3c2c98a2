#pragma once

#include "Files/FileEntry.h"
#include "KavoLaunch/ShownParts.h"

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class FloatingCollectionLayout;
class FloatingLaunchState;

// `RecentsGallery`: Recent Documents: the strip of the documents opened in the chosen range
// (of the kind shown), or a card that says they are being found, cannot be read or are none.
// It follows the state itself.
class RecentsGallery final : public QWidget {
    Q_OBJECT
public:
    enum class Content { searching, unavailable, empty, cards };
    RecentsGallery(bool horizontal, FloatingLaunchState& state, FloatingCollectionLayout* layout,
                   QWidget* parent = nullptr);
    Content content() const { return content_; }

private:
    void refresh();
    Content contentNow() const;
    QWidget* make(Content content, const QVariant& token);
    bool horizontal_;
    FloatingLaunchState& state_;
    QPointer<FloatingCollectionLayout> layout_;
    Content content_ = Content::searching;
    ShownParts parts_;
    QList<FileEntry> entries_;
};
