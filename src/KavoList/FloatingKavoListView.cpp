#include "KavoList/FloatingKavoListView.h"

#include "Floating/Look/LookHelpers.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingShowSignal.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Pieces/CardButton.h"
#include "Floating/Pieces/CollectionTabs.h"
#include "Floating/Pieces/FloatingSearchField.h"
#include "Floating/Pieces/ListFilterBar.h"
#include "KavoList/KavoListModel.h"
#include "KavoList/KavoListNewItemEditor.h"
#include "KavoList/NewItemButton.h"
#include "KavoListKit/KavoListRules.h"
#include "Platform/Clock.h"
#include "Platform/InProcessPasteboard.h"
#include "Platform/Platform.h"
#include "SyncFolderKit/SyncRecordIds.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString categoryTitle(KavoListCategory category)
{
    return ListCategoryCapsules::capsule(category).title;
}

} // namespace

QList<TextReplacement> FloatingKavoListView::newestFirst(const QList<TextReplacement>& items)
{
    QList<TextReplacement> sorted = items;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TextReplacement& a, const TextReplacement& b) {
                         return a.createdAt > b.createdAt;
                     });
    return sorted;
}

ListCategoryCapsules::Counts FloatingKavoListView::counts(const QList<TextReplacement>& items)
{
    ListCategoryCapsules::Counts result;
    result[KavoListCategory::all] = int(items.size());
    for (const TextReplacement& item : items) {
        for (KavoListCategory category :
             {KavoListCategory::text, KavoListCategory::images, KavoListCategory::gifs}) {
            if (KavoListRules::belongs(item, category))
                ++result[category];
        }
    }
    return result;
}

QString FloatingKavoListView::searchPrompt(KavoListCategory category)
{
    return QStringLiteral("Search ") + (category == KavoListCategory::all
                                            ? QStringLiteral("Kavo List")
                                            : categoryTitle(category));
}

QString FloatingKavoListView::footerText(int count, int waiting, bool waitingForRoom)
{
    const int saved = std::max(0, count - waiting);
    QString text = QString::number(saved) +
                   (saved == 1 ? QStringLiteral(" saved item") : QStringLiteral(" saved items"));
    if (waiting > 0)
        text += QStringLiteral(" · %1 waiting %2")
                    .arg(waiting)
                    .arg(waitingForRoom ? QStringLiteral("for room on the disk")
                                        : QStringLiteral("to be saved"));
    return text;
}

QString FloatingKavoListView::emptyText(bool storeEmpty)
{
    return storeEmpty ? QStringLiteral(
                            "Nothing saved yet. Use New Item, or Save to Kavo List in Clipboard.")
                      : QStringLiteral("No matches.");
}

FloatingKavoListView::FloatingKavoListView(KavoListModel& model, FloatingKavoListState& state,
                                           FloatingKavoListServices services, QWidget* parent)
    : QWidget(parent), model_(model), state_(state), services_(std::move(services))
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Not in the layout: it floats above the cards.
    toast_ = new CollectionToast(*this);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);

    auto* header = makeCollectionTabHeader(width, FloatingToolID::kavoList,
                                           QStringLiteral("Kavo List Settings"),
                                           QStringLiteral("Close Kavo List (Esc)"), this);
    // The New Item button follows the tab switch.
    newItem_ = new NewItemButton(header);
    connect(newItem_, &NewItemButton::clicked, this, &FloatingKavoListView::openNewItem);
    static_cast<QHBoxLayout*>(header->layout())->insertWidget(1, newItem_);
    stack->addWidget(header);

    card_ = new QWidget(this);
    card_->setFixedWidth(width);
    auto* column = new QVBoxLayout(card_);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(10);
    const auto bar = ListFilterBar::add(
        *column, card_, state_,
        {searchPrompt(state_.category()), counts(model_.items()), QStringLiteral("kavolist"),
         [this](int step) { moveSelection(step); }, [this] { pasteSelection(); }},
        this);
    search_ = bar.search;
    capsules_ = bar.capsules;
    listHolder_ = new QWidget(card_);
    auto* holder = new QVBoxLayout(listHolder_);
    holder->setContentsMargins(0, 0, 0, 0);
    column->addWidget(listHolder_);
    footer_ = LookHelpers::caption(card_);
    footer_->setContentsMargins(4, 0, 4, 0);
    column->addWidget(footer_);
    misnamed_ = LookHelpers::caption(card_);
    misnamed_->setTextFormat(Qt::PlainText);
    misnamed_->setWordWrap(true);
    misnamed_->setContentsMargins(4, 0, 4, 0);
    misnamed_->hide();
    floatingTestFrame(misnamed_, QStringLiteral("kavolist.misnamed"));
    column->addWidget(misnamed_);
    floatingSurface(card_, 20, 0.42);
    stack->addWidget(card_);

    floatingTestFrame(this, QStringLiteral("kavolist.composition"));
    connect(&model_, &KavoListModel::changed, this, &FloatingKavoListView::refresh);
    connect(&state_, &FloatingKavoListState::changed, this, [this] {
        selected_.reset();
        refresh();
    });
    connect(&FloatingShowSignal::shared(), &FloatingShowSignal::bumped, this,
            [this](FloatingToolID tool) {
                if (tool != FloatingToolID::clipboard)
                    return;
                QTimer::singleShot(focusDelayMilliseconds, this, [this] {
                    if (search_ && !draft_.isOpen())
                        search_->lineEdit()->setFocus(Qt::OtherFocusReason);
                });
            });
    connect(&draft_, &KavoListDraft::openChanged, this, &FloatingKavoListView::applyMode);
    setAcceptDrops(true);
    refreshNow();
}

QWidget* FloatingKavoListView::cardAt(int index) const
{
    if (!list_ || index < 0 || index >= list_->cards().size())
        return nullptr;
    return list_->cards().at(index);
}

void FloatingKavoListView::refresh()
{
    rebuild_.request();
}

void FloatingKavoListView::refreshNow()
{
    const QList<TextReplacement> items = newestFirst(model_.items());
    shown_ = KavoListRules::shown(items, state_.category(), state_.search());
    if (search_->text() != state_.search())
        search_->setText(state_.search());
    search_->lineEdit()->setPlaceholderText(searchPrompt(state_.category()));
    capsules_->setCounts(counts(items));
    capsules_->setSelected(state_.category());
    const auto& store = model_.container();
    footer_->setText(footerText(int(items.size()), store.unsavedItems(), store.isWaitingForRoom()));
    misnamed_->setText(SkippedInPeers::misnamedNote(store.misnamedPeerFiles()));
    misnamed_->setVisible(store.misnamedPeerFiles() > 0 && !draft_.isOpen());
    rebuildList();
}

void FloatingKavoListView::rebuildList()
{
    delete list_.data();
    delete empty_.data();
    // A card's edit state lives on only while its item is shown.
    if (!cardStates_.empty()) {
        QSet<QUuid> shownIDs;
        shownIDs.reserve(shown_.size());
        for (const TextReplacement& item : std::as_const(shown_))
            shownIDs.insert(item.id);
        for (auto it = cardStates_.begin(); it != cardStates_.end();)
            it = shownIDs.contains(it->first) ? std::next(it) : cardStates_.erase(it);
    }
    if (shown_.isEmpty()) {
        empty_ = new QLabel(emptyText(model_.items().isEmpty()), listHolder_);
        empty_->setAlignment(Qt::AlignCenter);
        empty_->setWordWrap(true);
        empty_->setMinimumHeight(60);
        empty_->setForegroundRole(QPalette::PlaceholderText);
        listHolder_->layout()->addWidget(empty_);
    } else {
        list_ = new KavoItemList(
            shown_, selected_, cardStates_, model_,
            [this](const TextReplacement& item) { paste(item); },
            [this](const TextReplacement& item) { remove(item); }, width - 20, listHolder_);
        listHolder_->layout()->addWidget(list_);
    }
    listHolder_->adjustSize();
    card_->adjustSize();
    adjustSize();
}

void FloatingKavoListView::applyMode()
{
    const bool editing = draft_.isOpen();
    newItem_->setEditing(editing);
    search_->setVisible(!editing);
    capsules_->setVisible(!editing);
    listHolder_->setVisible(!editing);
    footer_->setVisible(!editing);
    misnamed_->setVisible(!editing && model_.container().misnamedPeerFiles() > 0);
    if (editing && !editor_) {
        editor_ = new KavoListNewItemEditor(
            draft_, model_, [this] { saveNewItem(); }, [this] { draft_.reset(); }, card_);
        static_cast<QVBoxLayout*>(card_->layout())->insertWidget(0, editor_);
    } else if (!editing && editor_) {
        editor_->hide();
        editor_->deleteLater();
        editor_ = nullptr;
    }
    // While the form is open the window takes every click and drop, not only on its surfaces.
    if (FloatingToolHost* host = FloatingTools::existingHost(FloatingToolID::clipboard)) {
        if (FloatingPanel* panel = host->panel())
            panel->setHoldsMouse(editing);
    }
    card_->adjustSize();
    adjustSize();
}

void FloatingKavoListView::openNewItem()
{
    if (draft_.isOpen())
        return;
    draft_.reset();
    draft_.setOpen(true);
}

void FloatingKavoListView::saveNewItem()
{
    const auto item = draft_.makeItem(Platform::clock().now());
    if (!item)
        return;
    const TextReplacement added = model_.add(*item);
    draft_.reset();
    // One the file refused waits in memory: the toast says so rather than "Saved".
    showMessage(added.storeRow < 0 && model_.container().isPersistent()
                    ? QStringLiteral("Kept, not saved yet")
                    : QStringLiteral("Saved"));
}

void FloatingKavoListView::dragEnterEvent(QDragEnterEvent* event)
{
    // Content dropped on the cards becomes a new item, as if dropped into the editor.
    if (!draft_.isOpen() && event->mimeData()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    QWidget::dragEnterEvent(event);
}

void FloatingKavoListView::dropEvent(QDropEvent* event)
{
    if (draft_.isOpen() || !event->mimeData()) {
        QWidget::dropEvent(event);
        return;
    }
    Platform::InProcessPasteboardBoard board(QStringLiteral("drop"));
    KavoListTextView::fill(board, *event->mimeData());
    openNewItem();
    if (editor_)
        editor_->textView()->take(board);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void FloatingKavoListView::paste(const TextReplacement& item)
{
    const bool trusted = services_.isTrusted ? services_.isTrusted() : true;
    if (!trusted) {
        // Nothing may type into the other app: the snippet stays on the clipboard instead.
        if (services_.copy && services_.copy(item))
            showMessage(QStringLiteral("Copied"));
        return;
    }
    if (services_.closeAfterPaste && services_.closeAfterPaste())
        FloatingTools::host(FloatingToolID::clipboard).close();
    model_.pasteFromPanel(item);
    showMessage(QStringLiteral("Pasted"));
}

void FloatingKavoListView::remove(const TextReplacement& item)
{
    if (services_.deleteSynced)
        services_.deleteSynced(item.id);
    model_.remove(item);
}

void FloatingKavoListView::moveSelection(int step)
{
    const auto next = CollectionSelection::move(selected_, step, int(shown_.size()));
    if (next == selected_)
        return;
    selected_ = next;
    if (list_)
        list_->setSelected(selected_);
}

void FloatingKavoListView::pasteSelection()
{
    if (selected_ && *selected_ >= 0 && *selected_ < shown_.size())
        paste(shown_.at(*selected_));
}

void FloatingKavoListView::showMessage(const QString& text)
{
    toast_->show(text);
}
