#include "Floating/StatusItems/Updates.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/LaunchLog.h"
#include "AppSupport/RunKinds.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Panels/SystemPrompt.h"
#include "Platform/Application.h"
#include "Platform/Bundle.h"
#include "Platform/Http.h"
#include "Platform/Log.h"
#include "Platform/Notifications.h"
#include "Platform/Platform.h"
#include "Platform/UserDefaults.h"
#include "Platform/Workspace.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#ifndef TOLVANE_VERSION
#define TOLVANE_VERSION "0.0.0"
#endif

namespace {

const QString logCategory = QStringLiteral("updates");

std::optional<QList<int>> versionParts(const QString& version)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9})*$"));
    if (!pattern.match(version).hasMatch())
        return std::nullopt;
    QList<int> parts;
    for (const auto& number : version.split(u'.'))
        parts << number.toInt();
    return parts;
}

} // namespace

UpdateController::UpdateController(QObject* parent) : QObject(parent)
{
    timer_.setInterval(checkIntervalMilliseconds);
    connect(&timer_, &QTimer::timeout, this, [this] {
        timer_.setInterval(checkIntervalMilliseconds);
        check(false);
    });
    scheduleBackgroundChecks();
}

UpdateController::~UpdateController()
{
    delete alert_.data();
}

bool UpdateController::automaticallyChecksForUpdates() const
{
    return Platform::userDefaults().optionalBool(automaticChecksKey).value_or(true);
}

void UpdateController::setAutomaticallyChecksForUpdates(bool checks)
{
    Platform::userDefaults().setBool(automaticChecksKey, checks);
    scheduleBackgroundChecks();
}

void UpdateController::scheduleBackgroundChecks()
{
    // The first check waits a minute so that it never slows the launch down.
    if (automaticallyChecksForUpdates()) {
        if (!timer_.isActive())
            timer_.start(firstCheckDelayMilliseconds);
    } else {
        timer_.stop();
    }
}

void UpdateController::check(bool userInitiated)
{
    userInitiated_ = userInitiated_ || userInitiated;
    if (checking_)
        return;
    const auto url = Updates::feedURL();
    if (!url) {
        UpdateCheckResult result;
        result.failure = QStringLiteral("The update feed is not an https address.");
        finish(result);
        return;
    }
    Platform::HttpRequest request;
    request.url = *url;
    request.maximumBytes = maxFeedBytes;
    request.timeoutMilliseconds = transferTimeoutMilliseconds;
    request.userAgent = (QStringLiteral("Tolvane/") + Updates::currentVersion()).toUtf8();
    checking_ = true;
    ++requestsMade_;
    Platform::http().get(
        request, this, [this](const Platform::HttpResponse& response) { replyFinished(response); });
}

void UpdateController::replyFinished(const Platform::HttpResponse& response)
{
    checking_ = false;
    UpdateCheckResult result;
    if (response.error == Platform::HttpError::status ||
        (response.ok() && response.status != 200)) {
        result.failure =
            QStringLiteral("The update feed answered with status %1.").arg(response.status);
    } else if (!response.ok()) {
        result.failure = QStringLiteral("The update feed could not be fetched: ") +
                         Platform::Http::describe(response) + QLatin1Char('.');
    } else {
        const auto release = Updates::parseFeed(response.body);
        if (!release) {
            result.failure = QStringLiteral("The update feed could not be read.");
        } else {
            result.release = release;
            const auto order =
                Updates::compareVersions(release->version, Updates::currentVersion());
            result.outcome = order && *order > 0 ? UpdateCheckResult::Outcome::newerVersion
                                                 : UpdateCheckResult::Outcome::upToDate;
        }
    }
    finish(result);
}

void UpdateController::finish(UpdateCheckResult result)
{
    result.userInitiated = userInitiated_;
    userInitiated_ = false;
    switch (result.outcome) {
    case UpdateCheckResult::Outcome::failed:
        Platform::log().warning(logCategory,
                                QStringLiteral("Update check failed: %1").arg(result.failure));
        break;
    case UpdateCheckResult::Outcome::newerVersion:
        Platform::log().info(logCategory,
                             QStringLiteral("Tolvane %1 is available (this is %2)")
                                 .arg(result.release->version, Updates::currentVersion()));
        break;
    case UpdateCheckResult::Outcome::upToDate:
        Platform::log().info(
            logCategory, QStringLiteral("Tolvane %1 is up to date").arg(Updates::currentVersion()));
        break;
    }
    lastResult_ = result;
    announce(result);
    emit checkFinished(result);
}

void UpdateController::announce(const UpdateCheckResult& result)
{
    if (result.userInitiated) {
        showAlert(result);
        return;
    }
    // A background check only speaks up for a newer version, and gently.
    if (result.outcome != UpdateCheckResult::Outcome::newerVersion)
        return;
    Platform::Notifications::Request request;
    request.identifier = QStringLiteral("tolvane.update");
    request.title = QStringLiteral("Tolvane %1 is available").arg(result.release->version);
    request.body = QStringLiteral("Get it at %1").arg(result.release->link.toString());
    request.sound = false;
    auto& notifications = Platform::notifications();
    if (notifications.mayPost())
        notifications.post(request);
}

void UpdateController::showAlert(const UpdateCheckResult& result)
{
    // Like any window of the update check, it must not sit under a floating panel.
    SystemPrompt::openSettings(std::nullopt);
    Platform::application().activate();

    delete alert_.data();
    auto* box = new QMessageBox;
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QStringLiteral("Software Update"));
    switch (result.outcome) {
    case UpdateCheckResult::Outcome::newerVersion: {
        box->setIcon(QMessageBox::Information);
        box->setText(QStringLiteral("Tolvane %1 is available — you have %2.")
                         .arg(result.release->version, Updates::currentVersion()));
        box->setInformativeText(QStringLiteral("Get it from its release page."));
        auto* open = box->addButton(QStringLiteral("Open Release Page"), QMessageBox::AcceptRole);
        box->addButton(QStringLiteral("Later"), QMessageBox::RejectRole);
        const QUrl link = result.release->link;
        connect(open, &QPushButton::clicked, box, [link] { Platform::workspace().open(link); });
        break;
    }
    case UpdateCheckResult::Outcome::upToDate:
        box->setIcon(QMessageBox::Information);
        box->setText(
            QStringLiteral("Tolvane %1 is the newest version.").arg(Updates::currentVersion()));
        box->addButton(QMessageBox::Ok);
        break;
    case UpdateCheckResult::Outcome::failed:
        box->setIcon(QMessageBox::Warning);
        box->setText(QStringLiteral("Tolvane could not check for updates."));
        box->setInformativeText(result.failure);
        box->addButton(QMessageBox::Ok);
        break;
    }
    alert_ = box;
    box->open();
}

Updates& Updates::shared()
{
    static auto* instance = new Updates;
    return *instance;
}

void Updates::resetSharedForTesting()
{
    shared().controller_.reset();
}

bool Updates::feedConfigured()
{
    return Platform::bundle().infoString(feedKey).has_value();
}

bool Updates::mayRun()
{
    return feedConfigured() && !AppStoreOverride::isOverridden() &&
           !RunKinds::isDevelopmentBuild() && !FloatingTools::isPrototypeLaunch();
}

std::optional<QUrl> Updates::feedURL()
{
    const auto text = Platform::bundle().infoString(feedKey);
    if (!text)
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    if (!Platform::Http::isAllowed(url))
        return std::nullopt;
    return url;
}

QString Updates::currentVersion()
{
    return QStringLiteral(TOLVANE_VERSION);
}

std::optional<int> Updates::compareVersions(const QString& a, const QString& b)
{
    const auto left = versionParts(a);
    const auto right = versionParts(b);
    if (!left || !right)
        return std::nullopt;
    const auto count = std::max(left->size(), right->size());
    for (qsizetype i = 0; i < count; ++i) {
        const int l = left->value(i, 0);
        const int r = right->value(i, 0);
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

std::optional<UpdateRelease> Updates::parseFeed(const QByteArray& document)
{
    QJsonParseError error{};
    const auto json = QJsonDocument::fromJson(document, &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return std::nullopt;
    const auto object = json.object();
    const auto version = object.value(QStringLiteral("version"));
    const auto link = object.value(QStringLiteral("link"));
    if (!version.isString() || !versionParts(version.toString()) || !link.isString())
        return std::nullopt;
    // The link is shown to a person and opened in a browser: a web page, nothing else.
    const QUrl url(link.toString(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("https") || url.host().isEmpty())
        return std::nullopt;
    return UpdateRelease{version.toString(), url};
}

void Updates::start()
{
    LaunchLog::record(QStringLiteral("Updates.start"));
    if (!mayRun() || controller_)
        return;
    controller_ = std::make_unique<UpdateController>();
}

void Updates::checkForUpdates()
{
    if (!controller_)
        return;
    SystemPrompt::openSettings(std::nullopt);
    Platform::application().activate();
    controller_->check(true);
}
