#pragma once

// The floating currency converter: a header, a column of currency cards (one active card with
// the typed amount, every other card showing it converted and the rate of one active unit),
// a strip that tells how fresh the rates are and refreshes them, and a short toast for each
// copy. A click on another card makes it active with the value it showed. It reads the
// currency model and the shared `FloatingCurrencyState`; it keeps only its toast.

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

class CurrencyModel;
class FloatingCurrencyState;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// `CurrencyCard`: the flag, the name over the rate line (or the code), and the amount, an
// editable field on the active card.
class CurrencyCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 62;
    CurrencyCard(const QString& code, bool active, QWidget* parent = nullptr);

    QString code() const { return code_; }
    bool isActive() const { return active_; }
    // The inactive card's texts.
    void setTexts(const QString& amount, const std::optional<QString>& rate);
    QString flagText() const;
    QString nameText() const;
    QString rateLineText() const;
    QString amountText() const;
    QLineEdit* field() const { return field_; }
    QMenu* makeContextMenu();

signals:
    void activated(const QString& code);
    void copyAmountRequested(const QString& code);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The texts' colours for the current appearance.
    void recolour();
    QString code_;
    bool active_;
    QLabel* flag_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* rate_ = nullptr;
    QLabel* amount_ = nullptr;
    QLineEdit* field_ = nullptr;
    QPoint pressAt_;
    bool pressed_ = false;
    bool moved_ = false;
};

class FloatingCurrencyView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 340;
    static constexpr int toastMilliseconds = 1200;

    FloatingCurrencyView(CurrencyModel& model, FloatingCurrencyState& state,
                         QWidget* parent = nullptr);

    // What the cards of the current state show.
    QString amountText(const QString& code) const;
    std::optional<QString> rateText(const QString& code) const;
    void activate(const QString& code);
    // Copies the text and confirms it; an empty text copies nothing and the toast says why.
    void copy(const QString& text, const QString& code);
    // Ctrl+V in the amount field when the pasteboard holds no text: the toast says so.
    void refusePaste();
    bool isStale() const;
    // The appearance task: a valid active code, and a refresh when there is no table.
    void appeared();
    void expireToast();
    // Ctrl+C: the typed amount in the active currency.
    void copyActive();

    const QList<CurrencyCard*>& cards() const { return cards_; }
    CurrencyCard* card(const QString& code) const;
    bool showsEmptyCard() const { return emptyCard_ != nullptr; }
    QScrollArea* cardArea() const { return area_; }
    QString rateStripText() const;
    QString rateStripSymbol() const { return stripSymbol_; }
    QToolButton* refreshButton() const { return refresh_; }
    std::optional<QString> toast() const { return toastMessage_; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Gives the active card's amount the keyboard while the panel holds it.
    void focusActiveField();
    void rebuildCards();
    void refreshTexts();
    void placeToast();
    void showToast(const QString& message);

    CurrencyModel& model_;
    FloatingCurrencyState& state_;
    QVBoxLayout* bodyLayout_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* emptyCard_ = nullptr;
    QScrollArea* area_ = nullptr;
    QList<CurrencyCard*> cards_;
    QLabel* stripIcon_ = nullptr;
    QLabel* stripText_ = nullptr;
    QString stripSymbol_;
    QToolButton* refresh_ = nullptr;
    QLabel* toast_ = nullptr;
    std::optional<QString> toastMessage_;
    struct PendingToast {
        QString message;
        qint64 dueAt;
    };
    QList<PendingToast> pending_;
    QTimer toastTimer_;
    QString builtFor_;
};
