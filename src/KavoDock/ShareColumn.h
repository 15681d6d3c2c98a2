#pragma once

#include "KavoDockKit/KavoShareRecord.h"

#include <QList>
#include <QWidget>

#include <optional>

class DockNote;
class DockSurface;
class DropHereCapsule;
class FloatingCarousel;
class FloatingCollectionLayout;
class FloatingKavoDock;
class QLabel;

// The share column: the share zone's capsule, the shared records and a note line.
class ShareColumn final : public QWidget {
    Q_OBJECT
public:
    ShareColumn(FloatingKavoDock& dock, FloatingCollectionLayout* layout,
                QWidget* parent = nullptr);
    void refresh();
    DropHereCapsule* capsule() const { return capsule_; }
    FloatingCarousel* carousel() const { return carousel_; }
    QLabel* note() const;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void report();
    FloatingKavoDock& dock_;
    FloatingCollectionLayout* layout_;
    DropHereCapsule* capsule_ = nullptr;
    DockSurface* surface_ = nullptr;
    FloatingCarousel* carousel_ = nullptr;
    DockNote* note_ = nullptr;
    std::optional<QString> dismissedNote_;
    QList<KavoShareRecord> records_;
};
