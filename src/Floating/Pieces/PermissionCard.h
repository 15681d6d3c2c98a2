#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// `PermissionCard`: what the Desktop tool shows when it may not read a folder because the user
// has not granted access to it. It names the folder, says what stands in the way and lets the
// user try again; `retry` reads the folder again. There is no settings pane to send the user
// to: the folder's own permissions decide.
class PermissionCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr int padding = 14;
    static constexpr int spacing = 8;
    static constexpr int cardWidth = 300;
    static constexpr int symbolSize = 14;

    PermissionCard(QString folderName, std::function<void()> retry, QWidget* parent = nullptr);

    static QString headline(const QString& folderName);
    static QString explanation(const QString& folderName);

    const QString& folderName() const { return folderName_; }
    QLabel* headlineLabel() const { return headline_; }
    QLabel* explanationLabel() const { return explanation_; }
    QPushButton* retryButton() const { return retry_; }

private:
    QString folderName_;
    QLabel* headline_ = nullptr;
    QLabel* explanation_ = nullptr;
    QPushButton* retry_ = nullptr;
};
