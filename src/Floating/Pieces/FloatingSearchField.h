#pragma once

#include <QString>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QLineEdit;

// `FloatingSearchField`: the search field of the clipboard history and KavoList panels, on its
// own glass surface, with a clear button while there is text. The panel owns the text: it sets
// it with `setText` and hears every change through `textChanged`. The field adds no font, focus
// or key handling; a panel that wants them adds them around it.
class FloatingSearchField final : public QWidget {
    Q_OBJECT
public:
    static constexpr int fieldHeight = 32;
    static constexpr int horizontalInset = 12;
    static constexpr int spacing = 6;
    static constexpr int symbolSize = 14;

    // Any text at all, blanks too, is something the user can clear.
    static bool showsClearButton(const QString& text) { return !text.isEmpty(); }

    FloatingSearchField(const QString& prompt, const QString& text, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QString prompt() const;

    QLineEdit* lineEdit() const { return edit_; }
    QAbstractButton* clearButton() const { return clear_; }
    bool isClearButtonShown() const;

signals:
    void textChanged(const QString& text);

private:
    void refresh();

    QLabel* glass_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QAbstractButton* clear_ = nullptr;
};
