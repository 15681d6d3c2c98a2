#pragma once

// A small icon theme for tests that look icons up by name: one folder of icons of one size,
// pictures of one colour and named pipes where a planted icon would block a reader.

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

class IconTheme {
public:
    // Makes `<root>/<name>/<folder>` with the theme's index; `folder` is like "22x22/apps".
    IconTheme(const QString& root, const QString& name, const QString& folder, int size)
        : folder_(root + u'/' + name + u'/' + folder), size_(size)
    {
        QDir().mkpath(folder_);
        QFile index(root + u'/' + name + QStringLiteral("/index.theme"));
        if (index.open(QIODevice::WriteOnly))
            index.write(QStringLiteral("[Icon Theme]\nName=%1\nDirectories=%2\n\n[%2]\nSize=%3\n"
                                       "Type=Fixed\n")
                            .arg(name, folder)
                            .arg(size)
                            .toUtf8());
    }
    // True when the picture was written.
    bool addPicture(const QString& icon, const QColor& colour) const
    {
        QImage image(size_, size_, QImage::Format_ARGB32);
        image.fill(colour);
        return image.save(folder_ + u'/' + icon + QStringLiteral(".png"));
    }
    // True when the pipe was made.
    bool addPipe(const QString& icon) const
    {
        return ::mkfifo(
                   QFile::encodeName(folder_ + u'/' + icon + QStringLiteral(".png")).constData(),
                   0600) == 0;
    }

private:
    QString folder_;
    int size_;
};

// Points the toolkit's icon look-up at `root` and theme `name` for as long as it lives.
class IconThemeInUse {
public:
    IconThemeInUse(const QString& root, const QString& name)
        : paths_(QIcon::themeSearchPaths()), name_(QIcon::themeName())
    {
        QIcon::setThemeSearchPaths({root});
        QIcon::setThemeName(name);
    }
    ~IconThemeInUse()
    {
        QIcon::setThemeSearchPaths(paths_);
        QIcon::setThemeName(name_);
    }

private:
    QStringList paths_;
    QString name_;
};
