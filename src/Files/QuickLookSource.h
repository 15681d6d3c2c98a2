#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QWidget;

// The preview of files (the eye of a file card, a dock card's preview): one key-taking panel
// at level 7 that shows an image, the first 256 KB of a text or the file's type icon, and
// steps through its list with the Left and Right arrow keys or its previous and next buttons,
// under which it says where it is ("3 of 12"); Escape or its Close button closes it. The list
// stays until the next `show`. Main thread only.
class QuickLookSource : public QObject {
    Q_OBJECT
public:
    static constexpr int panelLevel = 7;
    static constexpr qint64 textPreviewBytes = 256 * 1024;

    static QuickLookSource& shared();
    ~QuickLookSource() override;

    // Shows `urls` starting at `index`, clamped into the list; an empty list does nothing.
    void show(const QList<QUrl>& urls, int index);
    // Orders the panel out, if there is one.
    void close();
    bool isShown() const;

    const QList<QUrl>& urls() const { return urls_; }
    int numberOfPreviewItems() const { return int(urls_.size()); }
    int currentIndex() const { return current_; }
    // Steps by `delta` within the list, stopping at its ends; true when the shown file changed.
    bool step(int delta);
    // Left and Right step, Escape closes; true when the key was one of them.
    bool handleKey(int key);
    // The panel, none until the first `show`.
    QWidget* panel() const { return panel_; }
    // The panel's mouse controls and the position it shows; none (empty) before the first
    // `show`.
    QWidget* closeButton() const;
    QWidget* previousButton() const;
    QWidget* nextButton() const;
    QString shownPosition() const;
    // "3 of 12" for the third of twelve files (`index` counts from 0).
    static QString positionText(int index, int count);

signals:
    void currentChanged();

private:
    template <class T> friend T& sharedUntilQuit();
    QuickLookSource() = default;
    void present();

    QList<QUrl> urls_;
    int current_ = 0;
    QPointer<QWidget> panel_;
};
