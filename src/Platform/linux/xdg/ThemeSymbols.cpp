#include "Platform/linux/xdg/ThemeSymbols.h"

#include "Platform/Log.h"
#include "Platform/Platform.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>

#include <algorithm>
#include <fontconfig/fontconfig.h>
#include <utility>

namespace Platform::linux_backend {

namespace {

// Symbols are drawn from 12 to 64 pixels; a theme's file is decoded at the size asked, so a
// scalable one stays sharp, and the few sizes a control asks for are kept.
class ThemeFileEngine final : public QIconEngine {
public:
    explicit ThemeFileEngine(QByteArray bytes) : bytes_(std::move(bytes)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int pixels = std::max(size.width(), size.height());
        if (pixels <= 0)
            return {};
        const auto key = quint64(quint32(size.width())) << 32 | quint32(size.height());
        if (const auto it = pixmaps_.constFind(key); it != pixmaps_.constEnd())
            return *it;
        QImage image = AppIcons::decode(bytes_, pixels);
        QPixmap pixmap;
        if (!image.isNull()) {
            // Centred in the square asked for, as the toolkit's own engine draws it.
            pixmap = QPixmap(size);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.drawImage((size.width() - image.width()) / 2,
                              (size.height() - image.height()) / 2, image);
        }
        if (pixmaps_.size() > 16)
            pixmaps_.clear();
        pixmaps_.insert(key, pixmap);
        return pixmap;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new ThemeFileEngine(bytes_); }
    QString key() const override { return QStringLiteral("TolvaneThemeFile"); }

private:
    QByteArray bytes_;
    QHash<quint64, QPixmap> pixmaps_;
};

// The family of the font the font library matches to `name` (a family or an alias such as
// "Monospace"), as its current configuration has it; empty when it has no font at all.
QString matchedFamily(const QString& name)
{
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return {};
    const QByteArray utf8 = name.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    QString family;
    FcChar8* text = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &text) == FcResultMatch && text)
        family = QString::fromUtf8(reinterpret_cast<const char*>(text));
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return family;
}

} // namespace

const AppIcons::Index& ThemeSymbols::lookupIndex() const
{
    if (!index_) {
        // Listed once, on the first symbol: the few folders of the desktop's theme and those it
        // inherits, from the directories alone.
        AppIcons::Lookup lookup = AppIcons::currentLookup();
        lookup.symbolicFolders = true;
        lookup.pixmapFolders.clear();
        index_ = AppIcons::index(lookup);
    }
    return *index_;
}

QIcon ThemeSymbols::freedesktopIcon(const QString& name) const
{
    if (const auto it = icons_.constFind(name); it != icons_.constEnd())
        return *it;
    QIcon icon;
    const AppIcons::File file = AppIcons::read(lookupIndex(), name);
    if (!file.bytes.isEmpty())
        icon = QIcon(new ThemeFileEngine(file.bytes));
    else if (!file.refusal.isEmpty())
        log().warning(QStringLiteral("themes"),
                      QStringLiteral("The theme's icon %1 is not used: %2; a drawn one stands in.")
                          .arg(name, file.refusal));
    icons_.insert(name, icon);
    return icon;
}

void ThemeSymbols::preferColourEmoji()
{
    // Each name is one question to the font library, the same it answers the toolkit: its best
    // match. The toolkit's own answer (a font info) sorts every installed font by its fit, which
    // in a home of some thousand fonts cost more than putting up the bar.
    QHash<QString, QString> matched;
    const auto family = [&matched](const QString& name) {
        const auto it = matched.constFind(name);
        return it != matched.constEnd() ? *it : *matched.insert(name, matchedFamily(name));
    };
    const QString emoji = QString::fromLatin1(colourEmojiFamily);
    if (family(emoji) != emoji)
        return;
    // Left to itself the toolkit takes the first font fontconfig lists for a missing glyph,
    // often a small monochrome symbol font. A substitute is asked before that list.
    QStringList families{QGuiApplication::font().family()};
    for (const auto type : {QFontDatabase::GeneralFont, QFontDatabase::FixedFont,
                            QFontDatabase::TitleFont, QFontDatabase::SmallestReadableFont})
        families << QFontDatabase::systemFont(type).family();
    families << QStringLiteral("Sans Serif") << QStringLiteral("sans-serif")
             << QStringLiteral("Monospace");
    families.removeDuplicates();
    // A name that is only an alias ("Sans Serif", "Monospace") would then resolve to the
    // substitute itself, whose digits are wide emoji glyphs: such a name keeps the family it
    // resolves to now ahead of the emoji font. Every name is resolved before any substitute
    // goes in, so no answer depends on one inserted before it.
    QList<std::pair<QString, QStringList>> substitutes;
    for (const QString& name : families) {
        if (QFont::substitutes(name).contains(emoji))
            continue;
        const QString resolved = family(name);
        substitutes.append(
            {name, resolved.isEmpty() || resolved.compare(name, Qt::CaseInsensitive) == 0
                       ? QStringList{emoji}
                       : QStringList{resolved, emoji}});
    }
    for (const auto& [name, list] : substitutes)
        QFont::insertSubstitutions(name, list);
    // The application's own font names the emoji font as its second family, which the
    // toolkit asks glyph by glyph, whether its first name is a family or an alias.
    QFont font = QGuiApplication::font();
    const QString own = family(font.family());
    if (!own.isEmpty() && own != emoji && !font.families().contains(emoji)) {
        font.setFamilies({own, emoji});
        QGuiApplication::setFont(font);
    }
}

QIcon ThemeSymbols::themeIcon(const QString& symbol) const
{
    for (const QString& name : freedesktopNames(symbol)) {
        QIcon icon = freedesktopIcon(name);
        if (!icon.isNull())
            return icon;
    }
    return {};
}

} // namespace Platform::linux_backend
