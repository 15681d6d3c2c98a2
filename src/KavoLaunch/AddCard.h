#pragma once

#include <QAbstractButton>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

// `AddCard`: the dashed card that closes both favourite strips, Fave Apps and My Files &
// Folders; its click runs the strip's chooser, and it may take dropped files.
class AddCard final : public QAbstractButton {
    Q_OBJECT
public:
    AddCard(QString title, QString symbol, QSize size, std::function<void()> action,
            QWidget* parent = nullptr);
    // File URLs dropped on the card; none: the card takes no drops.
    void setDropHandler(std::function<void(const QStringList&)> handler);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QString symbol_;
    QSize size_;
    bool hovering_ = false;
    std::function<void(const QStringList&)> drop_;
};
