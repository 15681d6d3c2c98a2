#pragma once

// The currency list panel's content (`CurrencyListView`), shown in the builds with one
// menu-bar icon per tool: the watchlist as rows, one active row with the typed amount and every
// other row showing it converted at the model's rates; a click on another row makes it active
// with the value it showed, and its context menu pins the pair to the menu-bar icon. Below, the
// last refresh's error and a footer with the freshness icon, Refresh, Settings and Close. Its
// own state (the active code and the typed text) lives as long as the view, never saved.
// Main thread only.

#include <QList>
#include <QWidget>

#include <functional>

class CurrencyModel;
class PanelHeader;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// `CurrencyRow`: the flag, the name over the code, and the amount (an editable field on the
// active row, else the converted text).
class CurrencyRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumHeight = 32;

    CurrencyRow(const QString& code, const QString& flag, const QString& name, bool active,
                QWidget* parent = nullptr);

    const QString& code() const { return code_; }
    bool isActive() const { return active_; }
    QString flagText() const;
    QString nameText() const;
    QString codeText() const;
    // The field's text on the active row, else the converted text.
    QString amountText() const;
    void setAmountText(const QString& text);
    QLineEdit* field() const { return field_; }
    // The context menu of a row that is not active; none for the active row.
    QMenu* makeContextMenu();

signals:
    void activated(const QString& code);
    void pinRequested(const QString& code);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString code_;
    bool active_;
    QLabel* flag_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* codeLabel_ = nullptr;
    QLabel* amount_ = nullptr;
    QLineEdit* field_ = nullptr;
};

class CurrencyListView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 340;
    static constexpr int height = 460;

    struct Hooks {
        std::function<bool()> showUsageHints;
        std::function<void()> openSettings; // hides the panel, opens the Currency page
        std::function<void()> closePanel;
    };
    CurrencyListView(CurrencyModel& model, Hooks hooks, QWidget* parent = nullptr);

    const QString& activeCode() const { return activeCode_; }
    const QString& activeAmount() const { return activeAmount_; }
    // What the active row's field holds (as if typed).
    void setActiveAmount(const QString& text);
    // What the row of `code` shows for the current amount.
    QString amountText(const QString& code) const;
    // A click on the row of `code`.
    void activate(const QString& code);
    // The context menu's "Pin to Menu Bar Icon" on the row of `code`.
    void pin(const QString& code);
    // The appearance step: a valid active code.
    void appeared();
    bool isStale() const;
    void setShowUsageHints(bool on);

    const QList<CurrencyRow*>& rows() const { return rows_; }
    CurrencyRow* row(const QString& code) const;
    bool showsPlaceholder() const;
    QWidget* placeholder() const { return placeholder_; }
    QLabel* placeholderDescription() const { return placeholderDescription_; }
    QLabel* errorLine() const { return error_; }
    QLabel* freshnessLabel() const { return freshness_; }
    QString freshnessSymbol() const { return freshnessSymbol_; }
    QToolButton* refreshButton() const { return refresh_; }
    QToolButton* settingsButton() const { return settings_; }
    QToolButton* closeButton() const { return close_; }
    PanelHeader* header() const { return header_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuildRows();
    void refreshTexts();

    CurrencyModel& model_;
    Hooks hooks_;
    QString activeCode_ = QStringLiteral("USD");
    QString activeAmount_ = QStringLiteral("1");
    QScrollArea* area_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    PanelHeader* header_ = nullptr;
    QList<CurrencyRow*> rows_;
    QWidget* placeholder_ = nullptr;
    QLabel* placeholderDescription_ = nullptr;
    QLabel* error_ = nullptr;
    QLabel* freshness_ = nullptr;
    QString freshnessSymbol_;
    QToolButton* refresh_ = nullptr;
    QToolButton* settings_ = nullptr;
    QToolButton* close_ = nullptr;
    QString builtFor_;
};
