#include "Floating/Pieces/ListFilterBar.h"

#include "Floating/Pieces/FloatingSearchField.h"
#include "Floating/Pieces/ListFilterState.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

class ArrowKeys final : public QObject {
public:
    ArrowKeys(QLineEdit& field, std::function<void(int)> step)
        : QObject(&field), step_(std::move(step))
    {
        field.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Down || key == Qt::Key_Up) {
                step_(key == Qt::Key_Down ? 1 : -1);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int)> step_;
};

} // namespace

void ListFilterBar::installArrowKeys(QLineEdit& field, std::function<void(int)> step)
{
    new ArrowKeys(field, std::move(step));
}

ListFilterBar ListFilterBar::add(QVBoxLayout& column, QWidget* parent, ListFilterState& state,
                                 Setup setup, QObject* receiver)
{
    ListFilterBar bar;
    bar.search = new FloatingSearchField(setup.prompt, state.search(), parent);
    QObject::connect(bar.search, &FloatingSearchField::textChanged, receiver,
                     [&state](const QString& text) { state.setSearch(text); });
    installArrowKeys(*bar.search->lineEdit(), std::move(setup.step));
    QObject::connect(bar.search->lineEdit(), &QLineEdit::returnPressed, receiver,
                     std::move(setup.use));
    column.addWidget(bar.search);
    bar.capsules = new ListCategoryCapsules(std::move(setup.counts), state.category(),
                                            std::move(setup.testPrefix), parent);
    QObject::connect(bar.capsules, &ListCategoryCapsules::categoryChosen, receiver,
                     [&state](KavoListCategory chosen) { state.setCategory(chosen); });
    column.addWidget(bar.capsules, 0, Qt::AlignHCenter);
    return bar;
}
