/*
 * Drives sign-in by emailed code: an address is checked and submitted, the entered code is
 * verified, and a timed closing sequence then leads to goHome. The two requests run as coroutines
 * on the sign-in steps, which are either passed in or taken from the application's services.
 * m_busy admits one request at a time, and m_inStep2 blocks new ones once sign-in has succeeded.
 * Input checks and failed requests both report through fail. The cooldown and the closing sequence
 * run on timers of the given clock.
 */
#include "login_view_model.h"

#include "l10n/l10n.h"
#include "services/sign_in_input.h"
#include "ui/state/qml_services.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

#include <exception>

namespace talvik {

namespace {

Clock &applicationClock()
{
    Clock *clock = qmlServices().clock;
    // qFatal ends the process, so the dereference below is reached only with a clock.
    if (!clock)
        qFatal("The sign-in screen needs the application's clock, which was not provided");
    return *clock;
}

QString clipboardText()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

} // namespace

// The scripted steps the user interface was given, or the sign-in state's.
LoginViewModel::Steps LoginViewModel::applicationSteps()
{
    // Scripted steps are only borrowed, so the owning slot stays empty.
    if (SignInSteps *scripted = qmlServices().signInSteps)
        return {nullptr, scripted};
    AuthNotifier *auth = qmlServices().auth;
    if (!auth)
        qFatal("The sign-in screen needs the sign-in state, which was not provided");
    auto steps = std::make_unique<AuthNotifierSignInSteps>(*auth);
    // Taken before the move below empties the owning pointer.
    SignInSteps *used = steps.get();
    return {std::move(steps), used};
}

LoginViewModel::LoginViewModel(QObject *parent)
    : LoginViewModel(applicationSteps(), applicationClock(), parent)
{
}

LoginViewModel::LoginViewModel(std::unique_ptr<SignInSteps> steps, Clock &clock, QObject *parent)
    : LoginViewModel(Steps {nullptr, steps.get()}, clock, parent)
{
    // Ownership arrives after the delegated constructor has bound m_steps; moving the pointer
    // leaves the object in place, so the reference stays valid.
    m_ownedSteps = std::move(steps);
}

LoginViewModel::LoginViewModel(Steps steps, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_ownedSteps(std::move(steps.owned))
    , m_steps(*steps.used)
    , m_clock(clock)
{
}

LoginViewModel::~LoginViewModel() = default;

void LoginViewModel::typeEmail(const QString &text)
{
    setEmail(text);
    setError({});
}

void LoginViewModel::typeCode(const QString &text)
{
    // Filtering comes before the cut, so dropped characters do not count towards the length.
    setCode(digitsOf(text).left(signInCodeLength));
    setError({});
}

void LoginViewModel::pasteEmail()
{
    pasteEmailText(clipboardText());
}

void LoginViewModel::pasteCode()
{
    pasteCodeText(clipboardText());
}

void LoginViewModel::pasteEmailText(const QString &clipboardText)
{
    // Clipboard text that yields no address leaves both the field and its error untouched.
    if (const std::optional<QString> email = pastedEmail(clipboardText)) {
        setEmail(*email);
        setError({});
    }
}

void LoginViewModel::pasteCodeText(const QString &clipboardText)
{
    if (const std::optional<QString> code = pastedCode(clipboardText)) {
        setCode(*code);
        setError({});
    }
}

void LoginViewModel::sendCode()
{
    // A call during a request or the closing sequence is dropped silently, without a shake or an
    // error.
    if (m_busy || m_inStep2)
        return;
    const QString email = trimmedEmail();
    if (!isValidEmail(email)) {
        fail(l10n().loginErrorInvalidEmail());
        return;
    }
    setBusy(true);
    setError({});
    QCoro::connect(requestCode(email), this, [] {});
}

// Takes the address by value, because sendCode's local is gone once the coroutine has suspended.
QCoro::Task<> LoginViewModel::requestCode(QString email)
{
    QPointer<LoginViewModel> self(this);
    std::optional<QString> failure;
    try {
        failure = co_await m_steps.requestEmailCode(email);
    } catch (const std::exception &) {
        failure = l10n().authErrorGeneric();
    }
    // The view model can be destroyed while the request is pending, so no member may be touched
    // before this check.
    if (!self)
        co_return;
    if (failure) {
        fail(*failure);
        co_return;
    }
    // Empties a code left from an earlier request before the code step appears.
    setCode({});
    setBusy(false);
    setCodeSent(true);
    startCooldown();
}

void LoginViewModel::verifyCode()
{
    if (m_busy || m_inStep2)
        return;
    const QString digits = digitsOf(m_code);
    if (digits.size() != signInCodeLength) {
        fail(l10n().loginErrorCodeLength());
        return;
    }
    setBusy(true);
    setError({});
    QCoro::connect(verify(trimmedEmail(), digits), this, [] {});
}

QCoro::Task<> LoginViewModel::verify(QString email, QString code)
{
    QPointer<LoginViewModel> self(this);
    bool signedIn = false;
    try {
        signedIn = co_await m_steps.loginWithEmailCode(email, code);
    } catch (const std::exception &) {
        // An exception is treated like a refused code and ends in the same fail call.
        signedIn = false;
    }
    if (!self)
        co_return;
    if (!signedIn) {
        // The generic text stands in when the steps have published no error of their own.
        fail(m_steps.publishedError().value_or(l10n().authErrorGeneric()));
        co_return;
    }
    setBusy(false);
    runStep2();
}

void LoginViewModel::fail(const QString &message)
{
    // The shake is sent even when the message equals the one already shown, for which setError
    // would signal nothing.
    emit shake();
    setBusy(false);
    setError(message);
}

void LoginViewModel::backToEmail()
{
    if (m_busy)
        return;
    setCodeSent(false);
    setError({});
}

void LoginViewModel::startCooldown()
{
    m_cooldownTimer = m_clock.createTimer();
    connect(m_cooldownTimer.get(), &Timer::timeout, this, &LoginViewModel::cooldownTick);
    // Shows the full count at once; the first tick comes a second later.
    setCooldown(cooldownSeconds);
    m_cooldownTimer->start(std::chrono::seconds(1), Timer::Mode::Periodic);
}

void LoginViewModel::cooldownTick()
{
    // From 2, one tick gives 1, and the next stops the timer and gives 0.
    if (m_cooldown > 1) {
        setCooldown(m_cooldown - 1);
        return;
    }
    m_cooldownTimer->stop();
    setCooldown(0);
}

void LoginViewModel::runStep2()
{
    m_inStep2 = true;
    emit inStep2Changed();
    m_step2Timer = m_clock.createTimer();
    connect(m_step2Timer.get(), &Timer::timeout, this, &LoginViewModel::step2Tick);
    // Single-shot because the waits differ: step2Tick restarts this timer with the next one.
    m_step2Timer->start(stepWaits[0], Timer::Mode::SingleShot);
}

// One wait of the sequence has passed: finish a line, then "done", then home.
void LoginViewModel::step2Tick()
{
    constexpr int lines = int(std::size(stepWaits));
    if (m_stepIndex < lines) {
        setStepIndex(m_stepIndex + 1);
        // The index has already moved on, so after the last line it equals lines and would read
        // past the end of stepWaits.
        m_step2Timer->start(m_stepIndex < lines ? stepWaits[m_stepIndex] : doneWait, Timer::Mode::SingleShot);
    } else if (!m_step2Done) {
        m_step2Done = true;
        emit step2DoneChanged();
        m_step2Timer->start(homeWait, Timer::Mode::SingleShot);
    } else {
        // The timer is not started again, which ends the sequence.
        emit goHome();
    }
}

// Like the setters below, stores before signalling, so a handler that reads the property back sees
// the new value.
void LoginViewModel::setEmail(const QString &email)
{
    if (m_email == email)
        return;
    m_email = email;
    emit emailChanged();
}

void LoginViewModel::setCode(const QString &code)
{
    if (m_code == code)
        return;
    m_code = code;
    emit codeChanged();
}

void LoginViewModel::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void LoginViewModel::setCodeSent(bool codeSent)
{
    if (m_codeSent == codeSent)
        return;
    m_codeSent = codeSent;
    emit codeSentChanged();
}

void LoginViewModel::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    emit errorChanged();
}

void LoginViewModel::setCooldown(int cooldown)
{
    if (m_cooldown == cooldown)
        return;
    m_cooldown = cooldown;
    emit cooldownChanged();
}

void LoginViewModel::setStepIndex(int index)
{
    if (m_stepIndex == index)
        return;
    m_stepIndex = index;
    emit stepIndexChanged();
}

} // namespace talvik
