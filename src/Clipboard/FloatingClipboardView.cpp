#include "Clipboard/FloatingClipboardView.h"

#include "Clipboard/ClipboardModel.h"
#include "Clipboard/FloatingClipboardState.h"
#include "Clipboard/QuickPaste.h"
#include "Floating/Look/LookHelpers.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingShowSignal.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Pieces/CollectionTabs.h"
#include "Floating/Pieces/FloatingSearchField.h"
#include "Floating/Pieces/ListFilterBar.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "SyncFolderKit/SyncRecordIds.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

KavoListCategory FloatingClipboardView::category(ClipKind kind)
{
    switch (kind) {
    case ClipKind::image:
        return KavoListCategory::images;
    case ClipKind::gif:
        return KavoListCategory::gifs;
    case ClipKind::text:
    case ClipKind::richText:
        break;
    }
    return KavoListCategory::text;
}

QList<ClipItemPtr> FloatingClipboardView::filtered(const QList<ClipItemPtr>& items,
                                                   KavoListCategory chosen, const QString& search)
{
    return filtered(items, chosen, ClipSearch::Query(search));
}

QList<ClipItemPtr> FloatingClipboardView::filtered(const QList<ClipItemPtr>& items,
                                                   KavoListCategory chosen,
                                                   const ClipSearch::Query& query)
{
    if (chosen == KavoListCategory::all && query.isEmpty())
        return items;
    // Room for every item up front: growing a list of tens of thousands step by step copied
    // it over and over. What a narrow search leaves gives the rest back, as the last searches'
    // results are kept.
    QList<ClipItemPtr> result;
    result.reserve(items.size());
    for (const ClipItemPtr& item : items) {
        if (chosen != KavoListCategory::all && category(item->kind()) != chosen)
            continue;
        if (!query.matches(item->text()))
            continue;
        result.append(item);
    }
    if (result.capacity() > 2 * result.size())
        result.squeeze();
    return result;
}

ListCategoryCapsules::Counts FloatingClipboardView::counts(const QList<ClipItemPtr>& items)
{
    ListCategoryCapsules::Counts result;
    result[KavoListCategory::all] = int(items.size());
    for (const ClipItemPtr& item : items)
        ++result[category(item->kind())];
    return result;
}

ListCategoryCapsules::Counts
FloatingClipboardView::countsOfKinds(const QMap<ClipKind, qsizetype>& kinds)
{
    ListCategoryCapsules::Counts result;
    result[KavoListCategory::all] = 0;
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it) {
        if (it.value() <= 0)
            continue;
        result[KavoListCategory::all] += int(it.value());
        result[category(it.key())] += int(it.value());
    }
    return result;
}

const QList<ClipItemPtr>& FloatingClipboardView::shownHistory() const
{
    auto& store = model_.container();
    if (!store.isRead() && state_.category() == KavoListCategory::all &&
        ClipSearch::Query(state_.search()).isEmpty()) {
        store.readRest();
        return store.loaded();
    }
    return model_.items();
}

ListCategoryCapsules::Counts FloatingClipboardView::historyCounts() const
{
    if (!model_.container().isRead()) {
        if (const auto kinds = model_.container().kindCounts())
            return countsOfKinds(*kinds);
    }
    return counts(model_.items());
}

QString FloatingClipboardView::searchPrompt(KavoListCategory chosen)
{
    if (chosen == KavoListCategory::all)
        return QStringLiteral("Search clipboard history");
    return QStringLiteral("Search ") + ListCategoryCapsules::capsule(chosen).title.toLower();
}

QString FloatingClipboardView::footerText(int count, ClipboardHistoryLimit limit)
{
    return QString::number(count) +
           (count == 1 ? QStringLiteral(" item") : QStringLiteral(" items")) +
           QString::fromUtf8(" · keeps ") + QString::number(ClipboardHistoryLimits::count(limit));
}

FloatingClipboardView::FloatingClipboardView(ClipboardModel& model, FloatingClipboardState& state,
                                             FloatingClipboardServices services, QWidget* parent)
    : QWidget(parent), model_(model), state_(state), services_(std::move(services))
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Not in the layout: it floats above the cards.
    toast_ = new CollectionToast(*this);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);

    auto* header = makeCollectionTabHeader(
        width, FloatingToolID::clipboard, QStringLiteral("Clipboard Settings"),
        QStringLiteral("Close Clipboard & Kavo List (Esc)"), this);
    stack->addWidget(header);

    card_ = new QWidget(this);
    card_->setFixedWidth(width);
    auto* cardLayout = new QVBoxLayout(card_);
    cardLayout->setContentsMargins(10, 10, 10, 10);
    cardLayout->setSpacing(10);
    if (services_.gate)
        cardLayout->addWidget(services_.gate([this] { return buildBody(); }, card_));
    else
        cardLayout->addWidget(buildBody());
    floatingSurface(card_, 20, 0.42);
    stack->addWidget(card_);

    floatingTestFrame(this, QStringLiteral("clipboard.composition"));
    indexLater_.setSingleShot(true);
    indexLater_.setInterval(focusDelayMilliseconds);
    connect(&indexLater_, &QTimer::timeout, this, &FloatingClipboardView::updateIndex);
    connect(&model_.container(), &ClipboardStore::itemsChanged, this, [this] {
        labelsStale_ = true;
        foundCurrent_ = false;
        historyChanged();
        if (isVisible())
            indexLater_.start();
    });
    connect(&model_, &ClipboardModel::changed, this, &FloatingClipboardView::historyChanged);
    // The older records the cards and the index waited for are in.
    connect(&model_.container(), &ClipboardStore::allRead, this, [this] {
        historyChanged();
        if (isVisible())
            indexLater_.start();
    });
    connect(&model_, &ClipboardModel::misnamedPeerFilesChanged, this,
            &FloatingClipboardView::showMisnamed);
    // A shortcut switched off or changed takes its label off the card at once.
    if (services_.watchShortcuts)
        services_.watchShortcuts(this, [this] {
            labelsStale_ = true;
            if (isVisible())
                updateLabels();
        });
    // A new copy changes which card the paste key pastes, once the content has been read.
    connect(&model_, &ClipboardModel::clipboardGenerationChanged, this, [this] {
        if (isVisible())
            readClipboardLabels();
    });
    // A search or a kind shows other cards; nothing else changes.
    connect(&state_, &FloatingClipboardState::changed, this, [this] {
        setSelected(std::nullopt);
        refresh();
    });
    // A copy that was not kept is told once, now or when the window next shows.
    const auto showDropNotice = [this] {
        if (!isVisible())
            return;
        if (const auto notice = model_.takeDropNotice()) {
            Platform::log().info(QStringLiteral("clipboard"),
                                 QStringLiteral("The clipboard window tells: ") + *notice);
            showMessage(*notice);
        }
    };
    connect(&model_, &ClipboardModel::copyDropped, this, showDropNotice);
    connect(&FloatingShowSignal::shared(), &FloatingShowSignal::bumped, this,
            [this, showDropNotice](FloatingToolID tool) {
                if (tool != FloatingToolID::clipboard)
                    return;
                QTimer::singleShot(focusDelayMilliseconds, this,
                                   &FloatingClipboardView::focusSearch);
                QTimer::singleShot(focusDelayMilliseconds, this, showDropNotice);
            });
    refreshNow();
}

QWidget* FloatingClipboardView::buildBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    const auto bar = ListFilterBar::add(
        *column, body, state_,
        {searchPrompt(state_.category()), historyCounts(), QStringLiteral("clipboard"),
         [this](int step) { moveSelection(step); }, [this] { useSelection(); }},
        this);
    search_ = bar.search;
    capsules_ = bar.capsules;
    listHolder_ = new QWidget(body);
    auto* holder = new QVBoxLayout(listHolder_);
    holder->setContentsMargins(0, 0, 0, 0);
    column->addWidget(listHolder_);

    // Stays for as long as copies wait to be written, not a passing toast: the user learns
    // that the history is not on disk yet and when it is again.
    unsaved_ = new QLabel(body);
    unsaved_->setTextFormat(Qt::PlainText);
    unsaved_->setWordWrap(true);
    unsaved_->setContentsMargins(4, 0, 4, 0);
    unsaved_->hide();
    floatingTestFrame(unsaved_, QStringLiteral("clipboard.unsaved"));
    column->addWidget(unsaved_);
    misnamed_ = LookHelpers::plainLabel(QString(), body);
    misnamed_->setContentsMargins(4, 0, 4, 0);
    floatingTestFrame(misnamed_, QStringLiteral("clipboard.misnamed"));
    column->addWidget(misnamed_);
    showMisnamed();

    auto* footer = new QWidget(body);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(4, 0, 4, 0);
    footerLabel_ = LookHelpers::caption(footer);
    // The footer sits on a thin part of the surface: the caption's faint colour does not read
    // there over a busy desktop, the text colour of the panel's palette does.
    footerLabel_->setForegroundRole(QPalette::WindowText);
    row->addWidget(footerLabel_);
    row->addStretch(1);
    auto* clear = new QPushButton(QStringLiteral("Clear History"), footer);
    clear->setFlat(true);
    clear->setFont(footerLabel_->font());
    clear->setFocusPolicy(Qt::NoFocus);
    clear->setCursor(Qt::PointingHandCursor);
    clear->setToolTip(QStringLiteral("Remove every entry"));
    clear->setForegroundRole(QPalette::PlaceholderText);
    connect(clear, &QPushButton::clicked, this, [this] { model_.requestClearHistory(); });
    row->addWidget(clear);
    column->addWidget(footer);
    if (isVisible()) {
        // Built by an unlock while the window shows: the cards get the paste keys the lock
        // withheld, and the cursor goes to the search field as at an opening.
        labelsStale_ = true;
        updateLabels();
        QTimer::singleShot(focusDelayMilliseconds, this, &FloatingClipboardView::focusSearch);
    }
    refreshNow();
    return body;
}

void FloatingClipboardView::refresh()
{
    rebuild_.request();
}

void FloatingClipboardView::historyChanged()
{
    historyStale_ = true;
    refresh();
}

void FloatingClipboardView::readClipboardLabels()
{
    if (!services_.quickPasteLabels || readingLabels_)
        return;
    readingLabels_ = true;
    // The content of another program's copy arrives off the main loop; until then the cards
    // keep the labels they have.
    QPointer<FloatingClipboardView> self(this);
    model_.pasteboard().whenContentRead(clipboardReadMilliseconds, this, [self](bool) {
        if (!self)
            return;
        self->readingLabels_ = false;
        self->labelsStale_ = true;
        self->updateLabels();
    });
}

void FloatingClipboardView::updateLabels()
{
    if (!labelsStale_ || !services_.quickPasteLabels)
        return;
    labelsStale_ = false;
    // Only the newest cards take a label.
    labels_ = services_.quickPasteLabels(model_.newest(QuickPaste::historyCount));
    if (list_)
        list_->setQuickPaste(labels_);
}

bool FloatingClipboardView::isIndexed() const
{
    return index_.holds(model_.items());
}

void FloatingClipboardView::updateIndex()
{
    ClipboardStore& store = model_.container();
    if (!store.isRead()) {
        // Asking for every record would wait for the older ones: the index follows once they
        // are in.
        store.readRest();
        return;
    }
    const QList<ClipItemPtr>& items = model_.items();
    if (index_.holds(items))
        return;
    if (indexing_) {
        // The history it reads may be old by the time it is done: it looks again then.
        return;
    }
    auto built = std::make_shared<ClipSearchIndex>();
    indexing_ = QThread::create([built, history = items] { built->rebuild(history); });
    connect(indexing_, &QThread::finished, indexing_, &QObject::deleteLater);
    connect(indexing_, &QThread::finished, this, [this, built] {
        if (built->holds(model_.items())) {
            index_ = std::move(*built);
            // What was found before named records, or places in another history.
            found_.clear();
        } else {
            indexLater_.start();
        }
    });
    indexing_->start(QThread::LowPriority);
}

void FloatingClipboardView::refreshNow()
{
    const QList<ClipItemPtr>& items = shownHistory();
    const ClipSearch::Query query(state_.search());
    const KavoListCategory category = state_.category();
    if (category == KavoListCategory::all && query.isEmpty()) {
        filtered_ = ClipRows(items);
    } else {
        const bool throughIndex = index_.holds(items);
        if (throughIndex != foundThroughIndex_ || !foundCurrent_)
            found_.clear();
        foundThroughIndex_ = throughIndex;
        foundCurrent_ = true;
        qsizetype exact = -1;
        qsizetype withinAt = -1;
        qsizetype candidates = items.size();
        for (qsizetype i = 0; i < found_.size(); ++i) {
            const FoundSearch& earlier = found_.at(i);
            if (earlier.category != category)
                continue;
            const qsizetype size = throughIndex ? earlier.places.size() : earlier.items.size();
            if (earlier.query.text() == query.text()) {
                exact = i;
            } else if (query.narrows(earlier.query) && size < candidates) {
                withinAt = i;
                candidates = size;
            }
        }
        if (exact < 0) {
            FoundSearch found{query, category, {}, {}};
            const FoundSearch* within = withinAt >= 0 ? &found_.at(withinAt) : nullptr;
            if (throughIndex)
                found.places = index_.find(category, query, within ? &within->places : nullptr);
            else
                found.items = filtered(within ? within->items : items, category, query);
            found_.append(std::move(found));
            if (found_.size() > keptSearches)
                found_.removeFirst();
        } else {
            found_.append(found_.takeAt(exact));
        }
        const FoundSearch& shown = found_.constLast();
        filtered_ = throughIndex ? ClipRows(index_.history(), shown.places) : ClipRows(shown.items);
        if (!throughIndex && isVisible())
            updateIndex();
    }
    if (search_) {
        if (search_->text() != state_.search())
            search_->setText(state_.search());
        search_->lineEdit()->setPlaceholderText(searchPrompt(state_.category()));
    }
    if (historyStale_) {
        historyStale_ = false;
        if (capsules_)
            capsules_->setCounts(historyCounts());
        if (footerLabel_)
            footerLabel_->setText(footerText(int(model_.count()), model_.historyLimit()));
        // The labels follow the history while the window shows; they read only what the
        // clipboard's last reading left. A hidden window reads them when it shows.
        if (isVisible())
            updateLabels();
    }
    if (capsules_)
        capsules_->setSelected(state_.category());
    showUnsaved();
    showCards();
}

void FloatingClipboardView::showUnsaved()
{
    if (!unsaved_)
        return;
    const auto notice = model_.unsavedNotice();
    unsaved_->setText(notice.value_or(QString()));
    if (notice.has_value() == unsaved_->isVisibleTo(this))
        return;
    unsaved_->setVisible(notice.has_value());
    if (card_)
        card_->adjustSize();
    adjustSize();
    toast_->place();
}

void FloatingClipboardView::showMisnamed()
{
    if (!misnamed_)
        return;
    misnamed_->setText(SkippedInPeers::misnamedNote(model_.misnamedPeerFiles()));
    misnamed_->setVisible(model_.misnamedPeerFiles() > 0);
    if (card_)
        card_->adjustSize();
    adjustSize();
}

void FloatingClipboardView::showCards()
{
    if (!listHolder_)
        return;
    const QSize before = listHolder_->sizeHint();
    const bool wasEmpty = empty_ && !empty_->isHidden();
    const bool isEmpty = filtered_.isEmpty();
    if (isEmpty) {
        if (!empty_) {
            empty_ = new QLabel(listHolder_);
            empty_->setAlignment(Qt::AlignCenter);
            empty_->setMinimumHeight(60);
            empty_->setForegroundRole(QPalette::PlaceholderText);
            listHolder_->layout()->addWidget(empty_);
        }
        empty_->setText(emptyText(model_.count() == 0));
        empty_->show();
        if (list_)
            list_->hide();
    } else {
        if (empty_)
            empty_->hide();
        if (!list_) {
            ClipActions actions{[this](const ClipItemPtr& item, bool paste) { use(item, paste); },
                                [this](const ClipItemPtr& item) { save(item); },
                                [this](const ClipItemPtr& item) { remove(item); }};
            list_ = new ClipList(actions, width - 20, listHolder_);
            listHolder_->layout()->addWidget(list_);
        }
        list_->setItems(filtered_, labels_, selected_);
        list_->show();
    }
    // Only a change of the list's height moves the window's frame.
    if (wasEmpty == isEmpty && listHolder_->sizeHint() == before)
        return;
    listHolder_->adjustSize();
    if (card_)
        card_->adjustSize();
    adjustSize();
    toast_->place();
}

void FloatingClipboardView::setSelected(std::optional<int> selected)
{
    selected_ = selected;
}

void FloatingClipboardView::moveSelection(int step)
{
    const auto next = CollectionSelection::move(selected_, step, int(filtered_.size()));
    if (next == selected_)
        return;
    selected_ = next;
    // Two cards change their look; the rest stay as they are.
    if (list_ && !filtered_.isEmpty())
        list_->setSelected(selected_);
}

void FloatingClipboardView::useSelection()
{
    if (selected_ && *selected_ >= 0 && *selected_ < filtered_.size())
        use(filtered_.at(*selected_), true);
}

void FloatingClipboardView::use(const ClipItemPtr& item, bool paste)
{
    const bool trusted = services_.isTrusted ? services_.isTrusted() : true;
    if (paste && model_.autoPasteEnabled() && trusted && services_.paste) {
        if (model_.closeAfterPaste())
            FloatingTools::host(FloatingToolID::clipboard).close();
        const ClipItemPtr kept = item;
        auto pasteAction = services_.paste;
        QTimer::singleShot(0, &model_, [pasteAction, kept] { pasteAction(kept); });
        showMessage(QStringLiteral("Pasted"));
        return;
    }
    model_.recopy(item);
    showMessage(QStringLiteral("Copied"));
}

void FloatingClipboardView::save(const ClipItemPtr& item)
{
    if (!services_.saveToKavoList)
        return;
    showMessage(services_.saveToKavoList(item) ? QStringLiteral("Saved to Kavo List")
                                               : QStringLiteral("Already in Kavo List"));
}

void FloatingClipboardView::remove(const ClipItemPtr& item)
{
    model_.remove(item);
}

void FloatingClipboardView::showMessage(const QString& text)
{
    toast_->show(text);
}

void FloatingClipboardView::focusSearch()
{
    if (!search_)
        return;
    if (FloatingPanel* panel = FloatingPanel::of(this); panel && !panel->isKey())
        panel->requestKey();
    // The search kept from the last opening stands selected, as a field that takes the focus
    // shows it: the first key typed starts a new search instead of adding to the old one. A
    // field that has the focus back with the window and shows no other selection is left as
    // it is: moving its cursor repaints the window's picture, unchanged, after its first frame.
    QLineEdit* field = search_->lineEdit();
    if (!field->hasFocus())
        field->setFocus(Qt::OtherFocusReason);
    if (field->selectedText().size() != field->text().size())
        field->selectAll();
}

void FloatingClipboardView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    toast_->place();
}

void FloatingClipboardView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The clipboard is read once each time the window opens, never on a key.
    readClipboardLabels();
    // Before the first key can come, and after the opening's frames.
    indexLater_.start();
    if (!focusedOnFirstShow_) {
        focusedOnFirstShow_ = true;
        QTimer::singleShot(focusDelayMilliseconds, this, &FloatingClipboardView::focusSearch);
    }
}
