#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class FloatingCollectionsState;

// The root of the "Clipboard & Kavo List" collection window: the content of the tab the shared
// state says is shown. The two tabs are alternatives: switching builds the new tab's content
// and drops the old one with its transient state (selection, message, focus, drafts), while
// each tab's shared filter state lives on. Main thread only.
class FloatingCollectionsView final : public QWidget {
    Q_OBJECT
public:
    using ContentFactory = std::function<QWidget*(QWidget* parent)>;

    FloatingCollectionsView(ContentFactory clipboard, ContentFactory kavoList,
                            FloatingCollectionsState& state, QWidget* parent = nullptr);

    QWidget* current() const { return current_; }

private:
    void refresh();

    ContentFactory clipboard_;
    ContentFactory kavoList_;
    FloatingCollectionsState& state_;
    QPointer<QWidget> current_;
    bool showsClipboard_ = false;
};
