#include "App/SettingsRootView.h"

#include "App/AppModel.h"
#include "App/SettingsHomeView.h"
#include "App/SettingsPage.h"
#include "Floating/Look/WindowHook.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/Themed.h"
#include "Platform/Application.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"
#include "Platform/UserDefaults.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

SettingsRootView::SettingsRootView(AppModel& model, QWidget* parent)
    : QWidget(parent), model_(model), title_(new QLabel(QStringLiteral("Tolvane"), this)),
      back_(new QPushButton(QStringLiteral("Tolvane"), this)),
      quit_(new QPushButton(QStringLiteral("Quit Tolvane"), this)),
      close_(new QPushButton(QStringLiteral("Close"), this)), scroll_(new QScrollArea(this)),
      unsaved_(new QLabel(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QFont headline = title_->font();
    headline.setBold(true);
    title_->setFont(headline);
    paintBackArrow();
    back_->setFlat(true);
    back_->setFocusPolicy(Qt::NoFocus);
    connect(back_, &QPushButton::clicked, this, &SettingsRootView::goHome);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 12, 20, 12);
    header->addWidget(title_);
    header->addWidget(back_);
    header->addStretch(1);
    column->addLayout(header);
    column->addWidget(divider(this));

    // The window's one scroll area: no page scrolls on its own, so there is never a second bar.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    column->addWidget(scroll_, 1);
    column->addWidget(divider(this));

    quit_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit_, &QPushButton::clicked, this, [] { Platform::application().quit(); });
    close_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    close_->setDefault(true);
    // The window the button is in, which held the keyboard when the user pressed it. Ctrl+W
    // clicks it a moment after the key, and a tool opened in that moment (its shortcut, a
    // second launch asking for it) takes the keyboard: the window then active is the tool's.
    connect(close_, &QPushButton::clicked, this, [this] { window()->close(); });
    // Stays for as long as the changes wait, not a passing toast: what the user changed is not
    // on disk yet, and the line goes once it is.
    unsaved_->setTextFormat(Qt::PlainText);
    unsaved_->setWordWrap(true);
    unsaved_->setContentsMargins(20, 12, 20, 0);
    unsaved_->setText(QStringLiteral("Your settings are not saved yet: they are written again as "
                                     "soon as the disk takes them."));
    floatingTestFrame(unsaved_, QStringLiteral("settings.unsaved"));
    column->addWidget(unsaved_);
    auto& defaults = Platform::userDefaults();
    unsaved_->setVisible(defaults.hasUnsavedChanges());
    connect(&defaults.saving(), &Platform::UserDefaultsSaving::waitingChanged, unsaved_,
            [this] { unsaved_->setVisible(Platform::userDefaults().hasUnsavedChanges()); });

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(20, 20, 20, 20);
    footer->addWidget(quit_);
    footer->addStretch(1);
    footer->addWidget(close_);
    column->addLayout(footer);

    // No control holds the focus when the window first shows or comes back after a close, so
    // a first key press is not taken by a toggle; the controls wear the chosen theme's tint.
    setFocusPolicy(Qt::StrongFocus);
    new WindowHook(this);
    themed(this, ThemeStore::shared());
    connect(&model_, &AppModel::settingsTabChanged, this, &SettingsRootView::showPage);
    showPage();
}

QWidget* SettingsRootView::page() const
{
    QWidget* holder = scroll_->widget();
    return holder ? holder->findChild<QWidget*>(QStringLiteral("settings.page"),
                                                Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void SettingsRootView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        paintBackArrow();
}

// The theme's own arrow is a mid grey that reads 2.7:1 on the light window; the arrow takes
// the words' colour beside it instead, in either appearance. The view's palette, not the
// button's: a change reaches the view before its children.
void SettingsRootView::paintBackArrow()
{
    const QSize side = back_->iconSize();
    back_->setIcon(Platform::symbolPixmap(QStringLiteral("chevron.left"), side,
                                          palette().color(QPalette::ButtonText),
                                          devicePixelRatioF()));
}

void SettingsRootView::showPage()
{
    const SettingsTab tab = model_.settingsTab();
    const bool home = tab == SettingsTab::general;
    title_->setVisible(home);
    back_->setVisible(!home);

    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 16, 0, 16);
    QWidget* content = home ? static_cast<QWidget*>(new SettingsHomeView(model_, holder))
                            : SettingsPage::detail(tab, model_, holder);
    content->setObjectName(QStringLiteral("settings.page"));
    // Centred between stretches rather than by alignment: an aligned item is asked for its
    // height at the whole row's width, so a page narrower than the window would get the
    // height its wrapped texts need at the wider width, a line short.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(content);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    // A tile's click is still running when it changes the page: its page goes later.
    if (QWidget* old = scroll_->takeWidget())
        old->deleteLater();
    scroll_->setWidget(holder);
}

void SettingsRootView::goHome()
{
    model_.setSettingsTab(SettingsTab::general);
}

void SettingsRootView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && model_.settingsTab() != SettingsTab::general) {
        goHome();
        return;
    }
    QWidget::keyPressEvent(event);
}
