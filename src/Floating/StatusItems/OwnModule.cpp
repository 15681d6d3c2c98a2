#include "Floating/StatusItems/OwnModule.h"

#include "AppSupport/ToolList.h"

#include <array>

namespace OwnModules {

namespace {

struct Row {
    OwnModule module{};
    const char* raw = nullptr;
};

constexpr Row organizer{OwnModule::organizer, "organizer"};

constexpr auto rows = ToolList::byNumber(
    std::array{
        organizer,
#define TOLVANE_TOOL(page, title, symbol, floating, shortcut, navigation, module) module
#define MODULE(name, number, raw) Row{OwnModule::name, raw},
#include "AppSupport/Tools.def"
    },
    [](const Row& r) { return r.module; });

struct Page {
    SettingsTab page;
    std::optional<OwnModule> module;
    const char* title = nullptr;
    const char* symbol = nullptr;
};

constexpr Page pages[] = {
#define TOLVANE_TOOL(page, title, symbol, floating, shortcut, navigation, module)                  \
    Page{SettingsTab::page, module, title, symbol},
#define MODULE(name, number, raw) OwnModule::name
#define NO_MODULE std::nullopt
#include "AppSupport/Tools.def"
};

} // namespace

const QList<OwnModule>& allCases()
{
    static const QList<OwnModule> cases = [] {
        QList<OwnModule> list;
        for (const Row& r : rows)
            list.append(r.module);
        return list;
    }();
    return cases;
}

QString rawValue(OwnModule module)
{
    const auto i = static_cast<std::size_t>(module);
    return i < rows.size() ? QString::fromLatin1(rows[i].raw) : QString();
}

std::optional<OwnModule> fromRawValue(const QString& raw)
{
    for (const auto module : allCases()) {
        if (rawValue(module) == raw)
            return module;
    }
    return std::nullopt;
}

int position(OwnModule module)
{
    return static_cast<int>(allCases().indexOf(module));
}

std::optional<OwnModule> ofPage(SettingsTab page)
{
    for (const Page& p : pages) {
        if (p.page == page)
            return p.module;
    }
    return std::nullopt;
}

namespace {
const Page* pageOf(OwnModule module)
{
    for (const Page& p : pages) {
        if (p.module == module)
            return &p;
    }
    return nullptr;
}
} // namespace

QString title(OwnModule module)
{
    const Page* page = pageOf(module);
    return page ? QString::fromUtf8(page->title) : QStringLiteral("Organizer");
}

QString symbol(OwnModule module)
{
    const Page* page = pageOf(module);
    return page ? QString::fromLatin1(page->symbol) : QStringLiteral("square.stack.3d.up");
}

} // namespace OwnModules
