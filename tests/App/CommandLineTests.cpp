#include "App/CommandLine.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CommandLine::Reading readArguments(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "tolvane");
    return CommandLine::read(int(arguments.size()), arguments.data());
}

// Every option the manual page names, as typed ("--show-floating=", "--selftest").
QSet<QString> manualOptions()
{
    QFile manual(QStringLiteral(TOLVANE_SHARE_DIR "/man/tolvane.1.in"));
    if (!manual.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> options;
    static const QRegularExpression option(QStringLiteral(R"(\\-\\-[a-z](?:[a-z]|\\-)*=?)"));
    const auto text = QString::fromUtf8(manual.readAll());
    for (auto match = option.globalMatch(text); match.hasNext();)
        options.insert(match.next().captured().replace(QStringLiteral("\\-"), QStringLiteral("-")));
    return options;
}

} // namespace

TEST(CommandLineTest, TheFirstDecidingArgumentWins)
{
    using Request = CommandLine::Request;
    struct Case {
        std::vector<const char*> arguments;
        Request request;
        std::string option;
    };
    const Case cases[] = {
        {{}, Request::run, ""},
        {{"--show-floating=timer,calculator"}, Request::run, ""},
        {{"--floating-selftest", "--floating-selftest-only=dock"}, Request::run, ""},
        // Qt's own options and their values are Qt's to read.
        {{"-platform", "offscreen", "-display", ":1"}, Request::run, ""},
        {{"--help"}, Request::help, ""},
        {{"--selftest", "--help"}, Request::help, ""},
        {{"--version"}, Request::version, ""},
        {{"--help", "--version"}, Request::help, ""},
        // A name that only begins like a mode is no mode.
        {{"--selftestx"}, Request::unknown, "--selftestx"},
        {{"--show-floating"}, Request::unknown, "--show-floating"},
        {{"--version=2"}, Request::unknown, "--version=2"},
        {{"--"}, Request::unknown, "--"},
        {{"--bogus", "--help"}, Request::unknown, "--bogus"},
        {{"--help", "--bogus"}, Request::help, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front());
        const auto reading = readArguments(c.arguments);
        EXPECT_EQ(reading.request, c.request);
        EXPECT_EQ(std::string(reading.option), c.option);
    }
}

TEST(CommandLineTest, TheListIsTheManualPagesOptions)
{
    const auto options = manualOptions();
    ASSERT_GE(options.size(), 10);
    const auto list = QString::fromUtf8(CommandLine::optionList().data(),
                                        qsizetype(CommandLine::optionList().size()));
    for (const auto& option : options) {
        SCOPED_TRACE(option.toStdString());
        EXPECT_TRUE(
            CommandLine::isKnown(option.toStdString() + (option.endsWith(u'=') ? "x" : "")));
        EXPECT_TRUE(list.contains(option));
    }
    // And the list names nothing the manual page leaves out.
    static const QRegularExpression listed(QStringLiteral(R"(--[a-z][a-z-]*=?)"));
    for (auto match = listed.globalMatch(list); match.hasNext();) {
        const auto option = match.next().captured();
        SCOPED_TRACE(option.toStdString());
        EXPECT_TRUE(options.contains(option));
    }
}
