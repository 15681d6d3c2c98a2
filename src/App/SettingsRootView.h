#pragma once

#include <QWidget>

class AppModel;
class QLabel;
class QPushButton;
class QScrollArea;

// The whole content of the settings window: a header with the title or the way back home,
// the page that `AppModel::settingsTab` names in a scroll view, and a footer to quit or close,
// above which a line says so while the settings wait to be written (a full disk).
// The page follows the model; nothing else keeps navigation state.
class SettingsRootView final : public QWidget {
    Q_OBJECT
public:
    explicit SettingsRootView(AppModel& model, QWidget* parent = nullptr);

    QLabel& titleLabel() const { return *title_; }
    QPushButton& backButton() const { return *back_; }
    QPushButton& quitButton() const { return *quit_; }
    QPushButton& closeButton() const { return *close_; }
    QScrollArea& scrollArea() const { return *scroll_; }
    // The line that says the settings wait for room on the disk; shown only while they do.
    QLabel& unsavedLabel() const { return *unsaved_; }
    // The page shown now: the home view or a detail page.
    QWidget* page() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void paintBackArrow();
    void showPage();
    void goHome();

    AppModel& model_;
    QLabel* title_;
    QPushButton* back_;
    QPushButton* quit_;
    QPushButton* close_;
    QScrollArea* scroll_;
    QLabel* unsaved_;
};
