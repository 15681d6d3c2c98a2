#include "Platform/linux/system/PamAuthentication.h"

#include "Platform/Log.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>

#include <security/pam_appl.h>

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

namespace Platform::linux_backend {

namespace {

// Answers PAM's questions: the hidden prompt (the password) from the buffer, the visible
// prompt (a user name) with nothing; messages are dropped. PAM frees what we hand it.
int converse(int count, const pam_message** messages, pam_response** responses, void* data)
{
    if (count <= 0 || count > PAM_MAX_NUM_MSG)
        return PAM_CONV_ERR;
    const auto* secret = static_cast<const SecretBuffer*>(data);
    auto* replies =
        static_cast<pam_response*>(std::calloc(std::size_t(count), sizeof(pam_response)));
    if (!replies)
        return PAM_BUF_ERR;
    for (int i = 0; i < count; ++i) {
        if (messages[i]->msg_style != PAM_PROMPT_ECHO_OFF)
            continue;
        auto* copy = static_cast<char*>(std::malloc(secret->size() + 1));
        if (!copy) {
            for (int j = 0; j < i; ++j) {
                if (replies[j].resp) {
                    explicit_bzero(replies[j].resp, std::strlen(replies[j].resp));
                    std::free(replies[j].resp);
                }
            }
            std::free(replies);
            return PAM_BUF_ERR;
        }
        std::memcpy(copy, secret->data(), secret->size());
        copy[secret->size()] = 0;
        replies[i].resp = copy;
    }
    *responses = replies;
    return PAM_SUCCESS;
}

Authentication::Outcome outcomeOf(int status)
{
    switch (status) {
    case PAM_SUCCESS:
        return Authentication::Outcome::success;
    case PAM_AUTH_ERR:
    case PAM_USER_UNKNOWN:
    case PAM_MAXTRIES:
    case PAM_CRED_INSUFFICIENT:
    case PAM_ACCT_EXPIRED:
    case PAM_PERM_DENIED:
    case PAM_NEW_AUTHTOK_REQD:
        return Authentication::Outcome::failure;
    default:
        return Authentication::Outcome::unavailable;
    }
}

} // namespace

PamAuthentication::PamAuthentication() = default;

PamAuthentication::~PamAuthentication()
{
    delete prompt_.data();
}

QString PamAuthentication::serviceName(const QString& configFolder)
{
    return QFileInfo(configFolder + QStringLiteral("/tolvane")).isFile() ? QStringLiteral("tolvane")
                                                                         : QStringLiteral("login");
}

QString PamAuthentication::currentUser()
{
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_name ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

Authentication::Answer PamAuthentication::check(const QString& service, const QString& user,
                                                const SecretBuffer& secret)
{
    return check(service, user, secret, nullptr);
}

Authentication::Answer PamAuthentication::check(const QString& service, const QString& user,
                                                const SecretBuffer& secret, bool* wrongPassword)
{
    if (wrongPassword)
        *wrongPassword = false;
    const QByteArray serviceName = service.toLocal8Bit();
    const QByteArray userName = user.toLocal8Bit();
    const pam_conv conversation{converse, const_cast<SecretBuffer*>(&secret)};
    pam_handle_t* handle = nullptr;
    int status = pam_start(serviceName.constData(), userName.constData(), &conversation, &handle);
    if (status != PAM_SUCCESS) {
        const QString detail = QString::fromLocal8Bit(pam_strerror(handle, status));
        if (handle)
            pam_end(handle, status);
        return {Outcome::unavailable, detail};
    }
    status = pam_authenticate(handle, 0);
    if (status == PAM_SUCCESS)
        status = pam_acct_mgmt(handle, 0);
    if (wrongPassword)
        *wrongPassword = status == PAM_AUTH_ERR;
    Answer answer{outcomeOf(status), status == PAM_SUCCESS
                                         ? QString()
                                         : QString::fromLocal8Bit(pam_strerror(handle, status))};
    pam_end(handle, status);
    return answer;
}

void PamAuthentication::authenticate(const QString& reason, Reply reply)
{
    waiting_.append(std::move(reply));
    if (secret_)
        return; // the open prompt (or the running check) answers this request too
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
        QGuiApplication::platformName() == QLatin1String("offscreen")) {
        finish({Outcome::unavailable, QStringLiteral("no display to ask on")});
        return;
    }
    secret_ = std::make_shared<SecretBuffer>();
    auto* prompt = new PasswordPrompt(reason, secret_);
    prompt_ = prompt;
    connect(prompt, &PasswordPrompt::cancelled, this, [this] {
        if (secret_)
            secret_->clear();
        finish({Outcome::failure, QStringLiteral("cancelled by the user")});
    });
    connect(prompt, &PasswordPrompt::submitted, this, [this] {
        if (prompt_)
            prompt_->hide();
        const auto secret = secret_;
        const QString service = serviceName();
        const QString user = currentUser();
        QPointer<PamAuthentication> self(this);
        // The check can take seconds (a failed password waits on purpose): it runs on a pool
        // of its own, never on the global one that painting waits for.
        static QThreadPool checks;
        checks.start([self, secret, service, user] {
            bool wrongPassword = false;
            const Answer answer = check(service, user, *secret, &wrongPassword);
            secret->clear();
            // A check still running as the app quits finds no application to answer to.
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app,
                    [self, answer, wrongPassword] {
                        if (!self)
                            return;
                        // A mistyped password is said in the prompt, which asks again; the
                        // person cancels it to give up.
                        if (wrongPassword && self->prompt_) {
                            Platform::log().info(
                                QStringLiteral("privacy"),
                                QStringLiteral("authenticate: wrong password, asked again"));
                            self->prompt_->askAgain();
                            return;
                        }
                        self->finish(answer);
                    },
                    Qt::QueuedConnection);
        });
    });
    prompt->show();
    prompt->raise();
    prompt->activateWindow();
}

void PamAuthentication::finish(const Answer& answer)
{
    if (secret_)
        secret_->clear();
    secret_.reset();
    if (prompt_)
        prompt_->deleteLater();
    prompt_ = nullptr;
    const QList<Reply> replies = std::exchange(waiting_, {});
    for (const Reply& reply : replies) {
        if (reply)
            reply(answer);
    }
}

PasswordPrompt::PasswordPrompt(const QString& reason, std::shared_ptr<SecretBuffer> secret)
    : QWidget(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint), secret_(std::move(secret))
{
    setWindowTitle(reason);
    setProperty(PanelWindows::keepsKeyPanelsProperty, true);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(reason, this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("Type your login password."), this));
    wrong_ = new QLabel(QStringLiteral("Wrong password. Try again."), this);
    wrong_->setTextFormat(Qt::PlainText);
    wrong_->hide();
    layout->addWidget(wrong_);
    dots_ = new QLabel(this);
    dots_->setFrameShape(QFrame::StyledPanel);
    dots_->setMinimumWidth(240);
    dots_->setMinimumHeight(dots_->fontMetrics().height() + 8);
    layout->addWidget(dots_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* unlock = new QPushButton(QStringLiteral("Unlock"), this);
    cancel->setFocusPolicy(Qt::NoFocus);
    unlock->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(cancel);
    buttons->addWidget(unlock);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(unlock, &QPushButton::clicked, this, [this] {
        done_ = true;
        emit submitted();
    });
    refresh();
}

void PasswordPrompt::askAgain()
{
    secret_->clear();
    done_ = false;
    wrong_->show();
    refresh();
    show();
    raise();
    activateWindow();
}

void PasswordPrompt::refresh()
{
    dots_->setText(QString(qsizetype(secret_->characters()), QChar(0x2022)));
}

void PasswordPrompt::keyPressEvent(QKeyEvent* event)
{
    if (done_)
        return;
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        done_ = true;
        emit submitted();
        return;
    case Qt::Key_Backspace:
        secret_->removeLast();
        refresh();
        return;
    default:
        break;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return; // no paste, no shortcuts
    const QString text = event->text();
    for (const QChar c : text) {
        if (c.isNull() || c.category() == QChar::Other_Control)
            return;
    }
    if (!text.isEmpty()) {
        QByteArray bytes = text.toUtf8();
        secret_->append(bytes.constData(), std::size_t(bytes.size()));
        explicit_bzero(bytes.data(), std::size_t(bytes.size()));
        refresh();
    }
}

void PasswordPrompt::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (!done_) {
        done_ = true;
        secret_->clear();
        emit cancelled();
    }
}

} // namespace Platform::linux_backend
