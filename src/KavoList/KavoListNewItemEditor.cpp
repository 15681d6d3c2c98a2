#include "KavoList/KavoListNewItemEditor.h"

#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Pieces/ImageContentPreview.h"
#include "KavoList/KavoListDraft.h"
#include "KavoList/KavoListModel.h"
#include "KavoList/KavoListTextView.h"
#include "KavoList/ShortcutFieldPieces.h"
#include "Platform/Symbols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>

namespace {

// The content area's rounded background and border; both stronger while a drag is over it.
class ContentFrame final : public QWidget {
public:
    ContentFrame(const KavoListDraft& draft, QWidget* parent) : QWidget(parent), draft_(draft) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool targeted = draft_.isTargeted();
        const double width = targeted ? 2 : 0.6;
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2),
                             14, 14);
        QColor fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(targeted ? 0.09f : 0.045f);
        painter.fillPath(shape, fill);
        QColor stroke = targeted ? PanelDecoration::theme(this).accent() : QColor(Qt::white);
        if (!targeted)
            stroke.setAlphaF(0.1f);
        painter.setPen(QPen(stroke, width));
        painter.drawPath(shape);
    }

private:
    const KavoListDraft& draft_;
};

} // namespace

bool KavoListNewItemEditor::showsPlaceholder(const QString& text, bool holdsImage)
{
    if (holdsImage)
        return false;
    QString bare = text;
    bare.remove(QChar::ObjectReplacementCharacter);
    return bare.isEmpty();
}

QString KavoListNewItemEditor::removeHelp(bool isGIF)
{
    return QStringLiteral("Remove the ") +
           (isGIF ? QStringLiteral("GIF") : QStringLiteral("image")) +
           QStringLiteral(" and type text instead");
}

KavoListNewItemEditor::KavoListNewItemEditor(KavoListDraft& draft, KavoListModel& model,
                                             std::function<void()> save,
                                             std::function<void()> cancel, QWidget* parent)
    : QWidget(parent), draft_(draft), model_(model), save_action_(std::move(save)),
      cancel_action_(std::move(cancel))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(10);

    auto* title = new QLabel(QStringLiteral("New Item"), this);
    QFont semibold = PanelDecoration::calloutFont();
    semibold.setWeight(QFont::DemiBold);
    title->setFont(semibold);
    column->addWidget(title);

    content_ = new ContentFrame(draft_, this);
    auto* layers = new QGridLayout(content_);
    layers->setContentsMargins(4, 4, 4, 4);
    text_ = new KavoListTextView(content_);
    text_->setFixedHeight(contentHeight);
    text_->setGeneralPasteboard(&model_.clipboardPasteboard());
    layers->addWidget(text_, 0, 0);
    placeholder_ = new QLabel(placeholder, content_);
    placeholder_->setContentsMargins(9 - 4, 6 - 4, 0, 0);
    placeholder_->setForegroundRole(QPalette::PlaceholderText);
    placeholder_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layers->addWidget(placeholder_, 0, 0, Qt::AlignTop | Qt::AlignLeft);
    imageRow_ = new QWidget(content_);
    imageRow_->setFixedHeight(contentHeight);
    layers->addWidget(imageRow_, 0, 0);
    floatingTestFrame(content_, QStringLiteral("kavolist.editor.content"));
    column->addWidget(content_);

    note_ = new QLabel(this);
    note_->setFont(PanelDecoration::captionFont());
    note_->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(note_);

    auto* shortcutRow = new QHBoxLayout;
    shortcutRow->setSpacing(6);
    shortcutRow->addWidget(makeShortcutGlyph(this));
    shortcut_ = new QLineEdit(draft_.shortcut(), this);
    shortcut_->setPlaceholderText(QStringLiteral("Shortcut (optional), e.g. omw"));
    shortcut_->setToolTip(QStringLiteral("Type a short word that expands into this, anywhere"));
    shortcut_->setFixedWidth(210);
    connect(shortcut_, &QLineEdit::textEdited, &draft_, &KavoListDraft::setShortcut);
    connect(shortcut_, &QLineEdit::returnPressed, this, [this] {
        if (draft_.canSave() && save_action_)
            save_action_();
    });
    floatingTestFrame(shortcut_, QStringLiteral("kavolist.editor.shortcut"));
    shortcutRow->addWidget(shortcut_);
    conflict_ = makeShortcutConflictLabel(this);
    shortcutRow->addWidget(conflict_);
    shortcutRow->addStretch(1);
    column->addLayout(shortcutRow);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (cancel_action_)
            cancel_action_();
    });
    save_ = new QPushButton(QStringLiteral("Save"), this);
    save_->setDefault(true);
    connect(save_, &QPushButton::clicked, this, [this] {
        if (draft_.canSave() && save_action_)
            save_action_();
    });
    floatingTestFrame(save_, QStringLiteral("kavolist.editor.save"));
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);
    column->addLayout(buttons);
    floatingTestFrame(this, QStringLiteral("kavolist.editor"));

    // The text view's reports go to the draft, for as long as both exist.
    QPointer<KavoListDraft> weak(&draft_);
    text_->onPayload = [weak](const ClipPayload& payload) {
        if (weak)
            weak->take(payload);
    };
    text_->onNote = [weak](const std::optional<QString>& text) {
        if (weak)
            weak->setNote(text);
    };
    text_->onTargeted = [weak](bool on) {
        if (weak)
            weak->setTargeted(on);
    };
    text_->onChange = [weak] {
        if (weak)
            weak->bumpTextRevision();
    };
    text_->onCancel = [this] {
        if (cancel_action_)
            cancel_action_();
    };
    draft_.setTextView(text_);
    connect(&draft_, &KavoListDraft::changed, this, &KavoListNewItemEditor::refresh);
    refresh();
    // Ready for typing as soon as the form is on screen.
    QPointer<KavoListTextView> view(text_);
    QTimer::singleShot(0, text_, [view] {
        if (view && view->window()->isVisible())
            view->setFocus(Qt::OtherFocusReason);
    });
}

void KavoListNewItemEditor::refresh()
{
    const bool holdsImage = draft_.image().has_value();
    // The text stays in the view while a picture is shown; it only stops taking keys.
    text_->setReadOnly(holdsImage);
    text_->setVisible(!holdsImage);
    placeholder_->setVisible(showsPlaceholder(text_->toPlainText(), holdsImage));
    note_->setVisible(draft_.note().has_value());
    note_->setText(draft_.note().value_or(QString()));
    if (shortcut_->text() != draft_.shortcut())
        shortcut_->setText(draft_.shortcut());
    // A fresh id excludes no item: every item that has this shortcut counts.
    conflict_->setVisible(model_.shortcutInUse(draft_.shortcut(), QUuid::createUuid()));
    save_->setEnabled(draft_.canSave());
    rebuildImageRow();
    content_->update();
}

void KavoListNewItemEditor::rebuildImageRow()
{
    const auto& image = draft_.image();
    imageRow_->setVisible(image.has_value());
    const QByteArray bytes = image ? image->bytes : QByteArray();
    if (image && bytes == shownImage_ && imageRow_->layout())
        return;
    shownImage_ = bytes;
    delete imageRow_->layout();
    qDeleteAll(imageRow_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    removeImage_ = nullptr;
    if (!image)
        return;
    auto* row = new QHBoxLayout(imageRow_);
    row->setContentsMargins(6, 6, 6, 6);
    const QString key = QStringLiteral("kavolist-draft-%1-%2").arg(bytes.size()).arg(qHash(bytes));
    row->addWidget(new ImageContentPreview(bytes, key, image->isGIF(), QSizeF(300, 200), imageRow_),
                   0, Qt::AlignTop | Qt::AlignLeft);
    row->addStretch(1);
    removeImage_ = new QPushButton(imageRow_);
    removeImage_->setFlat(true);
    removeImage_->setIcon(
        QIcon(Platform::symbolPixmap(QStringLiteral("xmark.circle.fill"), QSize(16, 16),
                                     PanelDecoration::secondaryLabel(this))));
    removeImage_->setToolTip(removeHelp(image->isGIF()));
    removeImage_->setAccessibleName(removeHelp(image->isGIF()));
    connect(removeImage_, &QPushButton::clicked, this, [this] { draft_.setImage(std::nullopt); });
    row->addWidget(removeImage_, 0, Qt::AlignTop);
}

void KavoListNewItemEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (cancel_action_)
            cancel_action_();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && draft_.canSave()) {
        if (save_action_)
            save_action_();
        return;
    }
    QWidget::keyPressEvent(event);
}
