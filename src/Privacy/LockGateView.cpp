#include "Privacy/LockGateView.h"

#include "Floating/Panels/PanelDecoration.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"
#include "Privacy/PrivacyLockModel.h"

#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

LockedPlaceholder::LockedPlaceholder(OwnModule module, PrivacyLockModel& lock, QWidget* parent)
    : QWidget(parent), module_(module), lock_(lock)
{
    const QString raw = OwnModules::rawValue(module);
    PanelDecoration::testFrame(this, QStringLiteral("lock.placeholder.") + raw);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    auto* symbol = PanelDecoration::glyphLabel(QStringLiteral("lock.fill"), QSize(32, 32), this);
    symbol->setAlignment(Qt::AlignCenter);
    layout->addWidget(symbol);
    title_ = new QLabel(PrivacyLockModel::displayName(module) + QStringLiteral(" Is Locked"), this);
    title_->setAlignment(Qt::AlignCenter);
    title_->setFont(PanelDecoration::headlineFont());
    layout->addWidget(title_);
    description_ = new QLabel(unlockText, this);
    description_->setAlignment(Qt::AlignCenter);
    description_->setWordWrap(true);
    layout->addWidget(description_);
    button_ = new QPushButton(QStringLiteral("Unlock"), this);
    button_->setDefault(true);
    PanelDecoration::testFrame(button_, QStringLiteral("lock.unlock.") + raw);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(button_);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    connect(button_, &QPushButton::clicked, this, &LockedPlaceholder::unlock);
}

void LockedPlaceholder::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (askedOnAppear_)
        return;
    askedOnAppear_ = true;
    // After the show has settled, so the prompt comes up over the shown panel.
    QTimer::singleShot(0, this, &LockedPlaceholder::unlock);
}

void LockedPlaceholder::unlock()
{
    QPointer<LockedPlaceholder> self(this);
    lock_.authenticate(QStringLiteral("Unlock ") + PrivacyLockModel::displayName(module_),
                       [self](bool success) {
                           if (!self)
                               return;
                           self->failed_ = !success;
                           self->description_->setText(success ? unlockText : failedText);
                           // The prompt had the keyboard; the panel it asked for takes it
                           // back (a list panel, or the floating window of the module).
                           QWidget* window = self->window();
                           auto& panels = Platform::panelWindows();
                           if (window && window->isVisible() &&
                               (panels.isKeyPanel(window) || panels.level(window) > 0))
                               panels.requestKey(window, true);
                       });
}

LockGateView::LockGateView(OwnModule module, PrivacyLockModel& lock, ContentBuilder content,
                           QWidget* parent)
    : QWidget(parent), module_(module), lock_(lock), build_(std::move(content)),
      stack_(new QStackedLayout(this))
{
    stack_->setContentsMargins(0, 0, 0, 0);
    connect(&lock_, &PrivacyLockModel::changed, this, &LockGateView::refresh);
    refresh();
}

bool LockGateView::showsContent() const
{
    return content_ && stack_->currentWidget() == content_;
}

void LockGateView::refresh()
{
    if (lock_.isUnlocked(module_)) {
        if (!content_ && build_) {
            content_ = build_();
            if (content_)
                stack_->addWidget(content_);
        }
        if (placeholder_)
            placeholder_->deleteLater();
        placeholder_ = nullptr;
        if (content_)
            stack_->setCurrentWidget(content_);
        return;
    }
    if (!placeholder_) {
        placeholder_ = new LockedPlaceholder(module_, lock_, this);
        stack_->addWidget(placeholder_);
    }
    stack_->setCurrentWidget(placeholder_);
    if (content_)
        content_->hide();
}

void LockGateView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
}

void LockGateView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A panel opened anew shows a fresh placeholder, which asks again.
    if (placeholder_ && !event->spontaneous()) {
        placeholder_->deleteLater();
        placeholder_ = nullptr;
    }
}
