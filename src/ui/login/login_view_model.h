#pragma once

#include "platform/clock.h"
#include "sign_in_steps.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace talvik {

// The sign-in screen's state and rules: the e-mail entry, the code entry
// with its 60-second resend cool-down, and the timed "preparing" sequence
// after a successful verification that ends by asking for the main screen.
// One model lives as long as one opening of the screen; every timer and every
// later effect of a running request ends with it. QML lays it out and
// animates it.
class LoginViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString email READ email NOTIFY emailChanged)
    Q_PROPERTY(QString trimmedEmail READ trimmedEmail NOTIFY emailChanged)
    Q_PROPERTY(QString code READ code NOTIFY codeChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool codeSent READ codeSent NOTIFY codeSentChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(int cooldown READ cooldown NOTIFY cooldownChanged)
    Q_PROPERTY(bool inStep2 READ inStep2 NOTIFY inStep2Changed)
    Q_PROPERTY(int stepIndex READ stepIndex NOTIFY stepIndexChanged)
    Q_PROPERTY(bool step2Done READ step2Done NOTIFY step2DoneChanged)

public:
    // The cool-down before a code may be requested again.
    static constexpr int cooldownSeconds = 60;
    // The waits of the preparing sequence: each line finishes after the one
    // before it, then "done", then the main screen.
    static constexpr milliseconds stepWaits[]
        = {milliseconds(500), milliseconds(1100), milliseconds(1900), milliseconds(3000)};
    static constexpr milliseconds doneWait {700};
    static constexpr milliseconds homeWait {1200};

    // Over the application's sign-in state and clock (the QML singletons).
    explicit LoginViewModel(QObject *parent = nullptr);
    LoginViewModel(std::unique_ptr<SignInSteps> steps, Clock &clock, QObject *parent = nullptr);
    ~LoginViewModel() override;

    QString email() const { return m_email; }
    QString trimmedEmail() const { return m_email.trimmed(); }
    QString code() const { return m_code; }
    bool busy() const { return m_busy; }
    bool codeSent() const { return m_codeSent; }
    // Empty when no error is shown.
    QString error() const { return m_error; }
    int cooldown() const { return m_cooldown; }
    bool inStep2() const { return m_inStep2; }
    // How many lines of the preparing sequence are finished, 0 to 4.
    int stepIndex() const { return m_stepIndex; }
    bool step2Done() const { return m_step2Done; }

    // Typing replaces the field and removes a shown error; the code keeps
    // only digits, at most six.
    Q_INVOKABLE void typeEmail(const QString &text);
    Q_INVOKABLE void typeCode(const QString &text);
    // The paste buttons: the clipboard's text through the field's filter.
    Q_INVOKABLE void pasteEmail();
    Q_INVOKABLE void pasteCode();
    void pasteEmailText(const QString &clipboardText);
    void pasteCodeText(const QString &clipboardText);

    // Main button, Enter and "Send again" of the e-mail step; main button and
    // Enter of the code step; "Use another email". Each does nothing while a
    // request runs or once the preparing sequence has begun.
    Q_INVOKABLE void sendCode();
    Q_INVOKABLE void verifyCode();
    Q_INVOKABLE void backToEmail();

signals:
    void emailChanged();
    void codeChanged();
    void busyChanged();
    void codeSentChanged();
    void errorChanged();
    void cooldownChanged();
    void inStep2Changed();
    void stepIndexChanged();
    void step2DoneChanged();
    // The input field shakes (from the start, also when already shaking).
    void shake();
    // The preparing sequence has ended: the main screen replaces this one.
    void goHome();

private:
    // Steps the model owns, or steps that outlive it.
    struct Steps {
        std::unique_ptr<SignInSteps> owned;
        SignInSteps *used = nullptr;
    };
    static Steps applicationSteps();
    LoginViewModel(Steps steps, Clock &clock, QObject *parent);

    QCoro::Task<> requestCode(QString email);
    QCoro::Task<> verify(QString email, QString code);
    void fail(const QString &message);
    void startCooldown();
    void cooldownTick();
    void runStep2();
    void step2Tick();

    void setEmail(const QString &email);
    void setCode(const QString &code);
    void setBusy(bool busy);
    void setCodeSent(bool codeSent);
    void setError(const QString &error);
    void setCooldown(int cooldown);
    void setStepIndex(int index);

    std::unique_ptr<SignInSteps> m_ownedSteps;
    SignInSteps &m_steps;
    Clock &m_clock;
    std::unique_ptr<Timer> m_cooldownTimer;
    std::unique_ptr<Timer> m_step2Timer;
    QString m_email;
    QString m_code;
    QString m_error;
    bool m_busy = false;
    bool m_codeSent = false;
    int m_cooldown = 0;
    bool m_inStep2 = false;
    int m_stepIndex = 0;
    bool m_step2Done = false;
};

} // namespace talvik
