#pragma once

#include "CitySearchKit/CitySearch.h"

#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

// The city search field the city pickers share (the weather's and the world clock's): a field
// over a search of its own, an activity indicator, a status line and up to eight suggestions,
// driven by Up, Down and Return or the pointer. What a pick does, what each row shows, what
// the status line says and when the picker is busy is the feature's own: it subclasses this
// and fills those in. Main thread only.
class CityPicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int maximumRows = 8;

    // One suggestion's row: the feature lays out its labels; the row paints the highlight,
    // takes the highlight when the pointer enters it and picks its suggestion on a click.
    class Row : public QWidget {
    public:
        Row(CityPicker& picker, int index, QWidget* parent);
        int index() const { return index_; }
        bool isHighlighted() const;
        const CitySearchKit::CitySuggestion& suggestion() const { return suggestion_; }
        // Label colours: white, and white at 0.85 for secondary texts, on the highlight.
        QColor primaryColor() const;
        QColor secondaryColor() const;

    protected:
        void paintEvent(QPaintEvent* event) override;
        void mouseReleaseEvent(QMouseEvent* event) override;
        void enterEvent(QEnterEvent* event) override;

    private:
        CityPicker& picker_;
        int index_;
        CitySearchKit::CitySuggestion suggestion_;
    };

    CitySearchKit::CitySearch& search() const { return *search_; }
    QLineEdit* field() const { return field_; }
    // The shown suggestions: the search's first eight.
    QList<CitySearchKit::CitySuggestion> rows() const;
    const QList<Row*>& rowWidgets() const { return rowWidgets_; }
    std::optional<int> highlighted() const { return highlighted_; }
    bool isActivityShown() const;
    bool isListEnabled() const;
    // The status line's text; empty when it says nothing.
    virtual QString statusText() const = 0;

    // Up and Down: false (the key is left to the field) when there are no rows.
    bool move(int step);
    // Return: picks the highlighted row when there is one.
    void pickHighlighted();
    virtual void pick(const CitySearchKit::CitySuggestion& suggestion) = 0;
    void setHighlighted(std::optional<int> index);

    // "No matching cities found for “…”." for an already trimmed query.
    static QString noMatchText(const QString& query);

protected:
    enum class List { plain, scrolling };
    CityPicker(const QString& placeholder, int activityWidth, List list, QWidget* parent);

    virtual Row* makeRow(int index, QWidget* parent) = 0;
    // While busy (a pick being resolved) the indicator turns and the list takes no picks.
    virtual bool isBusy() const = 0;
    virtual QColor highlightColor() const = 0;
    // Keys of the field beyond Up, Down and Return; true when used.
    virtual bool fieldKeyPressed(QKeyEvent*) { return false; }
    // After the shared parts are brought up to date.
    virtual void refreshed() {}
    // New suggestions arrived; the highlight is back on the first.
    virtual void suggestionsArrived() {}

    void refresh();
    void rebuildRows();
    // Places a widget of the feature's own just above or below the status line.
    void addAboveStatus(QWidget* widget);
    void addBelowStatus(QWidget* widget);
    QVBoxLayout* column() const { return column_; }
    QWidget* list() const { return list_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeSuggestions();

    CitySearchKit::CitySearch* search_;
    List listKind_;
    QVBoxLayout* column_;
    QLineEdit* field_;
    QWidget* activity_;
    QLabel* status_;
    QWidget* list_;
    QVBoxLayout* listLayout_ = nullptr;
    QList<Row*> rowWidgets_;
    std::optional<int> highlighted_;
};
