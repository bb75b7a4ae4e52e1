#pragma once

#include <QFlags>
#include <QString>

namespace tarvo {

// How a core operation tells or asks the operator something mid-way. The desktop
// program answers with message boxes; tests answer from a script.
//
// Nothing may be shown while a transaction is open: another desk would wait on its
// lock for as long as the box stays up. A prompt shown inside one is reported as a
// fault (a warning that the test suites turn into a failure), then shown anyway.
class Prompt
{
public:
    enum class Button { Ok = 0x1, Cancel = 0x2, Yes = 0x4, No = 0x8 };
    Q_DECLARE_FLAGS(Buttons, Button)

    virtual ~Prompt() = default;

    // A notice or refusal: caption "信息", information icon, one OK button.
    void info(const QString &text);
    // A question with the given caption, buttons and default button; returns the button pressed.
    Button question(const QString &text, const QString &caption, Buttons buttons, Button defaultButton);
    // An error box captioned with the application title.
    void error(const QString &text);
    // A plain box captioned with the application title: no icon, one OK button.
    void message(const QString &text);

    // The start of the warning a prompt inside a transaction gives.
    static const char *const kInsideTransaction;

protected:
    virtual void showInfo(const QString &text) = 0;
    virtual Button ask(const QString &text, const QString &caption, Buttons buttons, Button defaultButton) = 0;
    virtual void showError(const QString &text) = 0;
    virtual void showMessage(const QString &text) = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Prompt::Buttons)

// Shows nothing and answers every question with its default button: for work done
// without an operator (the demo library, benchmarks).
class SilentPrompt : public Prompt
{
protected:
    void showInfo(const QString &) override {}
    Button ask(const QString &, const QString &, Buttons, Button defaultButton) override { return defaultButton; }
    void showError(const QString &) override {}
    void showMessage(const QString &) override {}
};

// "数据未存盘，是否退出？" with No as the default; true when the operator answers Yes.
bool ConfirmDiscard(Prompt &prompt);

} // namespace tarvo
