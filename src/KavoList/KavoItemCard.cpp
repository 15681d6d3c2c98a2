#include "KavoList/KavoItemCard.h"

#include "Clipboard/ClipCards.h"
#include "Floating/Panels/FloatingControl.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Pieces/CardButton.h"
#include "Floating/Pieces/ContentPreviewCache.h"
#include "Floating/Pieces/ImageContentPreview.h"
#include "Floating/Pieces/RichTextPreview.h"
#include "KavoList/KavoListModel.h"
#include "KavoList/ShortcutFieldPieces.h"
#include "Platform/Symbols.h"

#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString previewKey(const TextReplacement& item)
{
    return QStringLiteral("kavo-") + item.id.toString(QUuid::WithoutBraces).toUpper();
}

QPushButton* flatButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(PanelDecoration::captionFont());
    return button;
}

} // namespace

QString KavoItemCard::nameLine(const TextReplacement& item)
{
    const QString name = item.displayName();
    return name.isEmpty() ? QStringLiteral("Untitled") : name;
}

bool KavoItemCard::showsPhrase(const TextReplacement& item)
{
    if (item.kind != ReplacementKind::text)
        return false;
    return item.displayName() != item.phrase.trimmed() || item.phrase.contains(u'\n');
}

QString KavoItemCard::accessibilityLabel(const TextReplacement& item)
{
    QString label = item.displayName();
    if (!item.shortcut.isEmpty())
        label += QStringLiteral(", shortcut ") + item.shortcut;
    return label;
}

KavoItemCard::KavoItemCard(const TextReplacement& item, bool selected, State& state,
                           KavoListModel& model, std::function<void()> paste,
                           std::function<void()> remove, int width, QWidget* parent)
    : QWidget(parent), item_(item), selected_(selected), state_(state), model_(model),
      paste_(std::move(paste)), remove_(std::move(remove))
{
    setFixedWidth(width);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(accessibilityLabel(item_));
    build();
}

void KavoItemCard::build()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(7);

    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    name_ = new QLabel(nameLine(item_), this);
    name_->setTextFormat(Qt::PlainText);
    QFont semibold = PanelDecoration::calloutFont();
    semibold.setWeight(QFont::DemiBold);
    name_->setFont(semibold);
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    nameRow->addWidget(name_, 1);
    nameField_ = new QLineEdit(state_.draftName, this);
    nameField_->setPlaceholderText(QStringLiteral("Name"));
    nameField_->installEventFilter(this);
    connect(nameField_, &QLineEdit::textEdited, this,
            [this](const QString& text) { state_.draftName = text; });
    connect(nameField_, &QLineEdit::returnPressed, this, &KavoItemCard::commitName);
    nameRow->addWidget(nameField_, 1);
    nameRow->addWidget(new CardButton(
        QStringLiteral("pencil"), QStringLiteral("Rename"), [this] { startRename(); }, this));
    nameRow->addWidget(new CardButton(QStringLiteral("trash"),
                                      QStringLiteral("Delete from Kavo List"), remove_, this));
    column->addLayout(nameRow);

    if (item_.kind == ReplacementKind::image) {
        if (item_.imageData)
            preview_ = new ImageContentPreview(*item_.imageData, previewKey(item_), item_.isGIF(),
                                               QSizeF(360, 240), this);
    } else if (item_.richTextData) {
        if (const auto text =
                ContentPreviewCache::attributed(*item_.richTextData, previewKey(item_)))
            preview_ = new RichTextPreview(*text, previewLines, this);
    }
    if (!preview_ && showsPhrase(item_)) {
        auto* phrase = new QLabel(item_.phrase, this);
        phrase->setTextFormat(Qt::PlainText);
        phrase->setWordWrap(true);
        phrase->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        phrase->setMaximumHeight(phrase->fontMetrics().lineSpacing() * previewLines + 2);
        preview_ = phrase;
    }
    if (preview_) {
        preview_->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(preview_, 0, Qt::AlignLeft);
    }

    // The shortcut: a chip, "Add Shortcut", or the field that edits it.
    auto* shortcutRow = new QHBoxLayout;
    shortcutRow->setSpacing(6);
    const QColor secondary = PanelDecoration::secondaryLabel(this);
    shortcutButton_ = flatButton(
        item_.shortcut.isEmpty() ? QStringLiteral("Add Shortcut") : item_.shortcut, this);
    if (item_.shortcut.isEmpty()) {
        shortcutButton_->setIcon(
            QIcon(Platform::symbolPixmap(QStringLiteral("plus"), QSize(10, 10), secondary)));
        shortcutButton_->setToolTip(
            QStringLiteral("Type a short word that expands into this, anywhere"));
    } else {
        const QColor accent = PanelDecoration::theme(this).accent();
        shortcutButton_->setIcon(
            QIcon(Platform::symbolPixmap(QStringLiteral("keyboard"), QSize(10, 10), accent)));
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPointSizeF(PanelDecoration::captionFont().pointSizeF());
        mono.setWeight(QFont::DemiBold);
        shortcutButton_->setFont(mono);
        QColor chip = accent;
        chip.setAlphaF(0.16f);
        shortcutButton_->setStyleSheet(
            QStringLiteral("QPushButton { border: none; border-radius: 9px; padding: 3px 8px; "
                           "background: %1; color: %2; }")
                .arg(chip.name(QColor::HexArgb), accent.name()));
        shortcutButton_->setToolTip(shortcutHelpLead + item_.shortcut + shortcutHelpTail);
    }
    connect(shortcutButton_, &QPushButton::clicked, this, &KavoItemCard::startShortcut);
    shortcutRow->addWidget(shortcutButton_);

    shortcutEditor_ = new QWidget(this);
    auto* editor = new QHBoxLayout(shortcutEditor_);
    editor->setContentsMargins(0, 0, 0, 0);
    editor->setSpacing(6);
    editor->addWidget(makeShortcutGlyph(shortcutEditor_));
    shortcutField_ = new QLineEdit(state_.draftShortcut, shortcutEditor_);
    shortcutField_->setPlaceholderText(QStringLiteral("Shortcut, e.g. omw"));
    shortcutField_->setFixedWidth(150);
    shortcutField_->installEventFilter(this);
    connect(shortcutField_, &QLineEdit::textEdited, this, [this](const QString& text) {
        state_.draftShortcut = text;
        refreshConflict();
    });
    connect(shortcutField_, &QLineEdit::returnPressed, this, &KavoItemCard::commitShortcut);
    editor->addWidget(shortcutField_);
    auto* done = flatButton(QStringLiteral("Done"), shortcutEditor_);
    connect(done, &QPushButton::clicked, this, &KavoItemCard::commitShortcut);
    editor->addWidget(done);
    conflict_ = makeShortcutConflictLabel(shortcutEditor_);
    editor->addWidget(conflict_);
    shortcutRow->addWidget(shortcutEditor_);
    shortcutRow->addStretch(1);
    column->addLayout(shortcutRow);

    // Shows the edit state the card was built with.
    name_->setVisible(!state_.renaming);
    nameField_->setVisible(state_.renaming);
    shortcutButton_->setVisible(!state_.editingShortcut);
    shortcutEditor_->setVisible(state_.editingShortcut);
    refreshConflict();
    refreshAddShortcutLook();
}

void KavoItemCard::setSelected(bool selected)
{
    if (selected == selected_)
        return;
    selected_ = selected;
    refreshAddShortcutLook();
    update();
}

void KavoItemCard::refreshConflict()
{
    conflict_->setVisible(state_.editingShortcut &&
                          model_.shortcutInUse(state_.draftShortcut, item_.id));
}

void KavoItemCard::refreshAddShortcutLook()
{
    if (!item_.shortcut.isEmpty())
        return;
    // Dimmed to 60 % until the card is pointed at or selected.
    QColor ink = PanelDecoration::secondaryLabel(this);
    if (!hovering_ && !selected_)
        ink.setAlphaF(ink.alphaF() * 0.6f);
    shortcutButton_->setStyleSheet(
        QStringLiteral("QPushButton { border: none; color: %1; }").arg(ink.name(QColor::HexArgb)));
}

void KavoItemCard::save(const std::function<void(TextReplacement&)>& change)
{
    for (const TextReplacement& held : model_.items()) {
        if (held.storeRow != item_.storeRow)
            continue;
        TextReplacement changed = held;
        change(changed);
        item_ = changed;
        model_.edit(changed);
        return;
    }
}

void KavoItemCard::startRename()
{
    state_.draftName = item_.name.isEmpty() ? item_.displayName() : item_.name;
    state_.renaming = true;
    nameField_->setText(state_.draftName);
    name_->hide();
    nameField_->show();
    nameField_->setFocus(Qt::OtherFocusReason);
    nameField_->selectAll();
}

void KavoItemCard::commitName()
{
    const QString name = committed(state_.draftName);
    state_.renaming = false;
    save([&name](TextReplacement& changed) {
        changed.name = name;
        // A picture's caption is its name.
        if (changed.kind == ReplacementKind::image)
            changed.phrase = name;
    });
    name_->setText(nameLine(item_));
    nameField_->hide();
    name_->show();
}

void KavoItemCard::startShortcut()
{
    state_.draftShortcut = item_.shortcut;
    state_.editingShortcut = true;
    shortcutField_->setText(state_.draftShortcut);
    shortcutButton_->hide();
    shortcutEditor_->show();
    refreshConflict();
    shortcutField_->setFocus(Qt::OtherFocusReason);
}

void KavoItemCard::commitShortcut()
{
    const QString shortcut = committed(state_.draftShortcut);
    state_.editingShortcut = false;
    // Nothing is refused: the orange warning was the only sign of a shared shortcut.
    save([&shortcut](TextReplacement& changed) { changed.shortcut = shortcut; });
    shortcutEditor_->hide();
    shortcutButton_->show();
}

void KavoItemCard::cancel(Field field)
{
    if (field == Field::name) {
        state_.renaming = false;
        nameField_->hide();
        name_->show();
    } else {
        state_.editingShortcut = false;
        shortcutEditor_->hide();
        shortcutButton_->show();
    }
}

QStringList KavoItemCard::menuTitles() const
{
    return {QStringLiteral("Paste"), QStringLiteral("Rename"),
            item_.shortcut.isEmpty() ? QStringLiteral("Add Shortcut")
                                     : QStringLiteral("Edit Shortcut"),
            QString(), QStringLiteral("Delete")};
}

void KavoItemCard::runMenuEntry(const QString& title)
{
    if (title == QLatin1String("Paste")) {
        if (paste_)
            paste_();
    } else if (title == QLatin1String("Rename")) {
        startRename();
    } else if (title == QLatin1String("Add Shortcut") || title == QLatin1String("Edit Shortcut")) {
        startShortcut();
    } else if (title == QLatin1String("Delete")) {
        if (remove_)
            remove_();
    }
}

void KavoItemCard::paintEvent(QPaintEvent*)
{
    paintCollectionCardFace(*this, hovering_, selected_, cornerRadius);
}

void KavoItemCard::enterEvent(QEnterEvent* event)
{
    hovering_ = true;
    refreshAddShortcutLook();
    update();
    QWidget::enterEvent(event);
}

void KavoItemCard::leaveEvent(QEvent* event)
{
    hovering_ = false;
    refreshAddShortcutLook();
    update();
    QWidget::leaveEvent(event);
}

void KavoItemCard::mousePressEvent(QMouseEvent* event)
{
    // Taking the press is what brings the release, and with it the click, to the card.
    if (event->button() == Qt::LeftButton)
        event->accept();
}

void KavoItemCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        !state_.renaming && !state_.editingShortcut && paste_) {
        // The card may go away with the paste: run it on a later turn.
        auto paste = paste_;
        QTimer::singleShot(0, parentWidget(), [paste] { paste(); });
    }
    QWidget::mouseReleaseEvent(event);
}

void KavoItemCard::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    for (const QString& title : menuTitles()) {
        if (title.isEmpty()) {
            menu.addSeparator();
            continue;
        }
        menu.addAction(title, this, [this, title] { runMenuEntry(title); });
    }
    menu.exec(event->globalPos());
}

bool KavoItemCard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        if (watched == nameField_) {
            cancel(Field::name);
            return true;
        }
        if (watched == shortcutField_) {
            cancel(Field::shortcut);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
