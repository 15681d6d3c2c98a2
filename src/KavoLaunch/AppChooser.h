#pragma once

// The Fave Apps chooser that the Add card and the settings open: every program a user starts,
// by name, several at a time. The entries are read, filtered and sorted off the main thread (a
// system may hold tens of thousands of entry files) and handed back with a queued call; the
// list view makes rows only for what shows and asks for an icon as its row first shows. Main
// thread only, apart from the reading.

#include "Platform/DesktopEntries.h"

#include <QAbstractListModel>
#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QSet>

#include <functional>

class QLabel;
class QListView;

namespace AppChooser {

// Who is asking: the app's own entry id ("<bundle id>.desktop") and the file name of its
// program, so that the chooser never offers Tolvane itself.
struct Self {
    QString entryID;
    QString program;
};

// Whether the chooser offers `entry`: it has a name, is shown in menus, its program is
// installed and can start, it is not a part of the desktop session, and it is not this app.
bool offers(const Platform::DesktopEntry& entry, const Self& self);
// The entries it offers, sorted by name as the locale sorts.
QList<Platform::DesktopEntry> offered(QList<Platform::DesktopEntry> entries, const Self& self);
// This process's own `Self`.
Self self();
// The chooser's line for `count` entry files left out for names that are not UTF-8; empty for 0.
QString misnamedNote(int count);

} // namespace AppChooser

// The chooser's rows: the name, the entry file (Qt::UserRole) and the icon, asked for the first
// time a row's icon is wanted and shown once it is in.
class AppChooserModel final : public QAbstractListModel {
    Q_OBJECT
public:
    AppChooserModel(int iconPixels, qreal devicePixelRatio, QObject* parent = nullptr);

    void setEntries(QList<Platform::DesktopEntry> entries);
    const QList<Platform::DesktopEntry>& entries() const { return entries_; }
    // Icons asked for so far.
    int iconsAsked() const { return int(asked_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void askIcon(int row) const;

    QList<Platform::DesktopEntry> entries_;
    int iconPixels_;
    qreal ratio_;
    // Bumped with each new list, so that an icon asked for an older one is not shown.
    int generation_ = 0;
    mutable QSet<int> asked_;
    QHash<int, QIcon> icons_;
};

class AppChooserDialog final : public QDialog {
    Q_OBJECT
public:
    explicit AppChooserDialog(QWidget* parent = nullptr);

    // The entry files of the chosen rows, in the list's order.
    QStringList chosenPaths() const;
    QListView* list() const { return list_; }
    AppChooserModel& model() const { return *model_; }
    // The line that says how many apps are not listed for names that are not UTF-8.
    QLabel* misnamedLabel() const { return misnamed_; }
    // Whether the entries are in.
    bool isLoaded() const { return loaded_; }

signals:
    void loaded();

private:
    QListView* list_ = nullptr;
    AppChooserModel* model_ = nullptr;
    QLabel* misnamed_ = nullptr;
    bool loaded_ = false;
};
