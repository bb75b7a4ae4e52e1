/*
 * Each public prompt first warns, with kInsideTransaction and the text, when this thread has a
 * Transaction open. It then hands over to the virtual show or ask method anyway.
 */
#include "Prompt.h"

#include "core/db/Transaction.h"

#include <QDebug>

using namespace Qt::StringLiterals;

namespace tarvo {

const char *const Prompt::kInsideTransaction = "tarvo: a prompt was shown inside an open transaction:";

namespace {

// Only this thread's own open transactions are counted, and the warning never stops the box.
void checkNoTransaction(const QString &text)
{
    if (Transaction::openInThisThread() > 0)
        qWarning().noquote() << Prompt::kInsideTransaction << text;
}

} // namespace

void Prompt::info(const QString &text)
{
    checkNoTransaction(text);
    showInfo(text);
}

Prompt::Button Prompt::question(const QString &text, const QString &caption, Buttons buttons, Button defaultButton)
{
    checkNoTransaction(text);
    return ask(text, caption, buttons, defaultButton);
}

void Prompt::error(const QString &text)
{
    checkNoTransaction(text);
    showError(text);
}

void Prompt::message(const QString &text)
{
    checkNoTransaction(text);
    showMessage(text);
}

// No is the default, so SilentPrompt always declines to discard.
bool ConfirmDiscard(Prompt &prompt)
{
    return prompt.question(u"数据未存盘，是否退出？"_s, u"提示！"_s, Prompt::Button::Yes | Prompt::Button::No,
                           Prompt::Button::No) == Prompt::Button::Yes;
}

} // namespace tarvo
