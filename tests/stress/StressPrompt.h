#pragma once

#include "core/app/Prompt.h"

#include <QStringList>
#include <functional>

namespace tarvo::stress {

// The operator of a process without a screen: keeps what it was told and answers
// questions through `answer` (the default button when it has none).
class StressPrompt : public Prompt
{
public:
    using Answer = std::function<Button(const QString &text, Button defaultButton)>;

    Answer answer;
    QStringList told;

protected:
    void showInfo(const QString &text) override { told << text; }
    Button ask(const QString &text, const QString &, Buttons, Button defaultButton) override
    {
        return answer ? answer(text, defaultButton) : defaultButton;
    }
    void showError(const QString &text) override { told << text; }
    void showMessage(const QString &text) override { told << text; }
};

} // namespace tarvo::stress
