#pragma once

#include "KavoDock/KavoDockDropTarget.h"

#include <QList>
#include <QWidget>

class KavoDockItemTile;
class KavoDockModel;
class QGridLayout;
class QLabel;
class QMimeData;
class QStackedLayout;
class QToolButton;

// The content of the menu-bar dock panel: the items in a grid (or the empty state), a drop area
// over all of it and the footer.
class KavoDockView final : public QWidget {
    Q_OBJECT
public:
    // `Footer`: Settings (closes the panel, opens the KavoDock settings page) and Close.
    class Footer final : public QWidget {
    public:
        explicit Footer(QWidget* parent = nullptr);
        static void openSettingsEverywhere();
        QToolButton* settings() const { return settings_; }
        QToolButton* close() const { return close_; }

    private:
        QToolButton* settings_ = nullptr;
        QToolButton* close_ = nullptr;
    };

    explicit KavoDockView(KavoDockModel& model, QWidget* parent = nullptr);
    bool isTargeted() const { return targeted_; }
    QList<KavoDockItemTile*> tiles() const;
    QLabel* emptyDescription() const { return emptyDescription_; }
    Footer* footer() const { return footer_; }
    KavoDockDropTarget::DropView* dropView() const { return dropView_; }
    void refresh();
    // Appends what a drop of `data` becomes, in the order received; false when nothing came.
    bool drop(const QMimeData& data);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setTargeted(bool targeted);
    KavoDockModel& model_;
    QStackedLayout* stack_ = nullptr;
    QWidget* grid_ = nullptr;
    QGridLayout* gridLayout_ = nullptr;
    QLabel* emptyIcon_ = nullptr;
    QLabel* emptyDescription_ = nullptr;
    Footer* footer_ = nullptr;
    KavoDockDropTarget::DropView* dropView_ = nullptr;
    bool targeted_ = false;
};
