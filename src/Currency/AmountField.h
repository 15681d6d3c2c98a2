#pragma once

#include <QLineEdit>

// The amount field of the active currency, in the floating converter and the list panel. As
// in any number field, coming into it selects the whole amount, so the first key typed
// replaces it instead of being put beside it: the first click after coming in keeps that
// selection rather than placing the cursor where it landed.
class AmountField final : public QLineEdit {
    Q_OBJECT
public:
    explicit AmountField(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The first press after coming in, and its drag, leave the selection alone.
    bool keepSelectionOnPress_ = false;
    bool pressKept_ = false;
};
