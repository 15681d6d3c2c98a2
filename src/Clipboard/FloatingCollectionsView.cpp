#include "Clipboard/FloatingCollectionsView.h"

#include "Floating/Pieces/CollectionTabs.h"

#include <QVBoxLayout>

FloatingCollectionsView::FloatingCollectionsView(ContentFactory clipboard, ContentFactory kavoList,
                                                 FloatingCollectionsState& state, QWidget* parent)
    : QWidget(parent), clipboard_(std::move(clipboard)), kavoList_(std::move(kavoList)),
      state_(state)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(&state_, &FloatingCollectionsState::changed, this, &FloatingCollectionsView::refresh);
    refresh();
}

void FloatingCollectionsView::refresh()
{
    const bool clipboard = state_.effectiveTab() == CollectionTab::clipboard;
    if (current_ && clipboard == showsClipboard_)
        return;
    // Removed on a later turn: the tab button that asked for the switch lives inside it.
    if (current_) {
        current_->hide();
        current_->deleteLater();
    }
    showsClipboard_ = clipboard;
    const ContentFactory& make = clipboard ? clipboard_ : kavoList_;
    current_ = make ? make(this) : new QWidget(this);
    layout()->addWidget(current_);
    current_->show();
    adjustSize();
}
