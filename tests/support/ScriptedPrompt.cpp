/*
 * Records each shown text in order, with its kind, caption, buttons and default. Info texts get a
 * fixed caption, errors and messages take AppTitle(), and questions keep their caller's caption.
 */
#include "ScriptedPrompt.h"

#include "core/app/Helpers.h"

using namespace Qt::StringLiterals;

namespace tarvo::test {

void ScriptedPrompt::showInfo(const QString &text)
{
    shown.append({Kind::Info, u"信息"_s, text, Button::Ok, Button::Ok});
}

Prompt::Button ScriptedPrompt::ask(const QString &text, const QString &caption, Buttons buttons, Button defaultButton)
{
    shown.append({Kind::Question, caption, text, buttons, defaultButton});
    // Answers are consumed front first, one per question; once the queue is empty, each question
    // gets its default.
    return answers.isEmpty() ? defaultButton : answers.takeFirst();
}

void ScriptedPrompt::showError(const QString &text)
{
    shown.append({Kind::Error, AppTitle(), text, Button::Ok, Button::Ok});
}

void ScriptedPrompt::showMessage(const QString &text)
{
    shown.append({Kind::Message, AppTitle(), text, Button::Ok, Button::Ok});
}

QStringList ScriptedPrompt::texts() const
{
    // Texts in the order shown, questions included.
    QStringList result;
    for (const Shown &s : shown)
        result << s.text;
    return result;
}

} // namespace tarvo::test
