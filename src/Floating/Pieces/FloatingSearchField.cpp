#include "Floating/Pieces/FloatingSearchField.h"

#include "Floating/Panels/PanelDecoration.h"
#include "Platform/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

FloatingSearchField::FloatingSearchField(const QString& prompt, const QString& text,
                                         QWidget* parent)
    : QWidget(parent)
{
    const QColor secondary = PanelDecoration::secondaryLabel(this);
    const QSize glyph(symbolSize, symbolSize);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(horizontalInset, 0, horizontalInset, 0);
    layout->setSpacing(spacing);

    glass_ = PanelDecoration::secondaryGlyphLabel(QStringLiteral("magnifyingglass"), glyph, this);
    layout->addWidget(glass_, 0, Qt::AlignVCenter);

    edit_ = new QLineEdit(text, this);
    edit_->setPlaceholderText(prompt);
    edit_->setFrame(false);
    // The field draws on the surface behind it, with no background of its own.
    edit_->setAttribute(Qt::WA_TranslucentBackground);
    edit_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    layout->addWidget(edit_, 1, Qt::AlignVCenter);

    auto* clear = new QToolButton(this);
    clear->setAutoRaise(true);
    clear->setFocusPolicy(Qt::NoFocus);
    clear->setCursor(Qt::ArrowCursor);
    clear->setToolTip(tr("Clear search"));
    clear->setAccessibleName(tr("Clear search"));
    clear->setIconSize(glyph);
    clear->setIcon(QIcon(Platform::symbolPixmap(QStringLiteral("xmark.circle.fill"), glyph,
                                                secondary, devicePixelRatioF())));
    clear->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    clear_ = clear;
    layout->addWidget(clear_, 0, Qt::AlignVCenter);

    setFixedHeight(fieldHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    connect(clear_, &QAbstractButton::clicked, this, [this] { edit_->clear(); });
    connect(edit_, &QLineEdit::textChanged, this, [this](const QString& changed) {
        refresh();
        emit textChanged(changed);
    });
    PanelDecoration::surface(this, FloatingSurfaces::searchField);
    refresh();
}

QString FloatingSearchField::text() const
{
    return edit_->text();
}

void FloatingSearchField::setText(const QString& text)
{
    if (text != edit_->text())
        edit_->setText(text);
}

QString FloatingSearchField::prompt() const
{
    return edit_->placeholderText();
}

bool FloatingSearchField::isClearButtonShown() const
{
    return !clear_->isHidden();
}

void FloatingSearchField::refresh()
{
    clear_->setVisible(showsClearButton(edit_->text()));
}
