#pragma once

#include "KavoLaunch/LaunchFavorites.h"

#include <QFont>
#include <QImage>
#include <QStaticText>
#include <QWidget>

class FloatingLaunchState;

// `AppCard`: one Fave App: its icon and name, a running dot, remove and show buttons, a menu;
// a click launches the app, a drop of apps on it puts them at its place.
class AppCard final : public QWidget {
    Q_OBJECT
public:
    AppCard(FaveApp app, int index, int count, FloatingLaunchState& state,
            QWidget* parent = nullptr);
    const FaveApp& app() const { return app_; }
    bool exists() const;
    QString name() const;
    bool isRunning() const;
    // A click: launches an app that exists and closes the panel when close-after-use is on.
    void click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The same answers from an entry already looked up: a paint looks it up once.
    bool exists(const std::optional<Platform::DesktopEntry>& entry) const;
    QString name(const std::optional<Platform::DesktopEntry>& entry) const;
    void reveal() const;
    FaveApp app_;
    int index_;
    int count_;
    FloatingLaunchState& state_;
    static constexpr int iconSide = 76;
    QImage icon_; // none yet: the drawn glyph shows
    // The caption as last laid out: shaping and eliding it took a third of a card's paint, and
    // every showing of the strip paints every card in view.
    struct Caption {
        QString text;
        QFont font;
        int width = -1;
        QStaticText shown;
        int shownWidth = 0;
    };
    Caption caption_;
    bool hovering_ = false;
    bool targeted_ = false;
};
