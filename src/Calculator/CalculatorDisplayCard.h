#pragma once

#include <QPoint>
#include <QWidget>

class QMenu;
class ShrinkingLine;

// The display card: the expression over the result. A click copies, a drag drags the number
// out, the context menu copies or pastes. The list panel's display is the same block without
// its own surface, with its own measures and no paste.
class CalculatorDisplayCard final : public QWidget {
    Q_OBJECT
public:
    enum class Skin { floating, listPanel };
    explicit CalculatorDisplayCard(QWidget* parent = nullptr)
        : CalculatorDisplayCard(Skin::floating, parent)
    {}
    CalculatorDisplayCard(Skin skin, QWidget* parent);
    ShrinkingLine* expressionLine() const { return expression_; }
    ShrinkingLine* resultLine() const { return result_; }
    QMenu* makeContextMenu();

signals:
    void copyRequested();
    void pasteRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    Skin skin_;
    ShrinkingLine* expression_ = nullptr;
    ShrinkingLine* result_ = nullptr;
    QPoint pressAt_;
    bool pressed_ = false;
    bool dragged_ = false;
};
