#pragma once

#include "Files/FileEntry.h"
#include "Floating/Look/FloatingSurfaceStyles.h"
#include "Floating/Panels/FloatingToolID.h"
#include "Platform/Pasteboard.h"

#include <QAbstractButton>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class FileDragModifier;
class FileThumbnailView;
class QLabel;
class QMenu;

// An extra action of a file card: its button's symbol, its tooltip and menu title, and what it
// does (KavoLaunch's "remove from favourites").
struct CardAction {
    QString title;
    QString symbol;
    std::function<void()> action;
};

// `FileActionButton`: the small round button of a file card's action row: a 10-point symbol on
// a 22-point disc in a 30-point square that takes clicks. The disc is translucent black while
// the tools are untinted, else the tool's highlight colour (with dark ink for themes that ask
// for it); it brightens and grows a little under the pointer.
class FileActionButton final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int frameSize = 30;
    static constexpr int discSize = 22;
    static constexpr int symbolSize = 10;
    static constexpr double hoverScale = 1.15;
    static constexpr double restingOpacity = 0.9;

    FileActionButton(QString symbol, QString help, bool emphasized, std::function<void()> action,
                     QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    void setSymbol(QString symbol);
    void setHelp(const QString& help);
    bool isEmphasized() const { return emphasized_; }
    void setEmphasized(bool emphasized);
    bool isHovering() const { return hovering_; }

    // The colours of the disc and the symbol for a background tint and theme.
    struct Colors {
        QColor disc;
        QColor symbol;
    };
    static Colors colors(double backgroundTint, const QColor& accent, bool darkText, bool hovering);
    double opacity() const { return emphasized_ || hovering_ ? 1.0 : restingOpacity; }

    QSize sizeHint() const override { return {frameSize, frameSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString symbol_;
    bool emphasized_ = false;
    bool hovering_ = false;
    // The glyph as last drawn: a strip repaints every card on each frame of its page animation,
    // and drawing a symbol is dear.
    QPixmap glyph_;
    QColor glyphColor_;
    QPixmap disc_; // the resting disc as last drawn
    QColor discColor_;
};

// `FileCard`: one file in a floating panel: its thumbnail, name and a caption of kind, size and
// date, a row of round actions in the top-trailing corner (an optional extra, copy, show in the
// file manager, Quick Look), the same actions in its context menu, a click that opens the file
// and drag-out of the file. Opening (and a drag that lands elsewhere) closes the tool when its
// close-after-use switch is on; copying, revealing and Quick Look leave it open.
class FileCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize cardSize{172, 198};
    static constexpr QSizeF thumbnailSize{156, 124};
    static constexpr int copiedMilliseconds = 1200;
    static constexpr FloatingSurfaces::Style surface{16, 0.5};

    using OpenHandler = std::function<void(const FileEntry&)>;

    FileCard(FileEntry entry, QList<FileEntry> files, int index, QString testPrefix,
             FloatingToolID tool, OpenHandler onOpen = {}, std::optional<QString> dateLabel = {},
             std::optional<CardAction> extra = {}, QWidget* parent = nullptr);

    // The same card for a refreshed list: another entry value, list or position.
    void setEntry(FileEntry entry, QList<FileEntry> files, int index);

    const FileEntry& entry() const { return entry_; }
    int index() const { return index_; }
    bool isCopied() const { return copied_; }
    QString metadata() const;
    // The caption for an entry, a date label and "now" (the date alone when the detail is
    // empty; the time alone for a date that lies today).
    static QString metadata(const FileEntry& entry, const std::optional<QString>& dateLabel,
                            const QDateTime& now);
    QString actionsTestName() const;
    QWidget* actionRow() const { return actionRow_; }
    QList<FileActionButton*> actionButtons() const { return buttons_; }
    FileThumbnailView* thumbnail() const { return thumbnail_; }
    QLabel* nameLabel() const { return name_; }
    QLabel* captionLabel() const { return caption_; }
    // The context menu as it opens now.
    QMenu* makeMenu(QWidget* parent);

    void open();
    // What Copy puts on the clipboard for a file: the file itself, as the file managers take it.
    static Platform::PasteboardItem copyItem(const QUrl& url);
    void copy();
    void reveal();
    void quickLook();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshTexts();
    void refreshButtons();
    bool browsesFolder() const;

    FileEntry entry_;
    QList<FileEntry> files_;
    int index_ = 0;
    QString testPrefix_;
    FloatingToolID tool_;
    OpenHandler onOpen_;
    std::optional<QString> dateLabel_;
    std::optional<CardAction> extra_;
    bool hovering_ = false;
    bool copied_ = false;
    bool pressed_ = false;

    FileThumbnailView* thumbnail_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* caption_ = nullptr;
    QWidget* actionRow_ = nullptr;
    QList<FileActionButton*> buttons_;
    FileActionButton* copyButton_ = nullptr;
    FileDragModifier* drag_ = nullptr;
};
