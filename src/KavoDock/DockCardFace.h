#pragma once

#include "KavoDockKit/KavoDockItem.h"

#include <QString>
#include <QWidget>

class QLabel;

// The face of a dock card: the item's preview (a picture, a file's thumbnail, the first lines
// of a text) above its name, 118 x 132.
class DockCardFace final : public QWidget {
    Q_OBJECT
public:
    explicit DockCardFace(const KavoDockItem& item, QWidget* parent = nullptr);
    QLabel* nameLine() const { return name_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    KavoDockItem item_;
    QLabel* name_ = nullptr;
    QLabel* placeholder_ = nullptr;
    QString placeholderSymbol_;
};
