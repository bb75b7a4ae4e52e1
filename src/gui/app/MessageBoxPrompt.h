#pragma once

#include "core/app/Prompt.h"

class QWidget;

namespace tarvo::gui {

// The operator's prompt as the system's modal message boxes.
class MessageBoxPrompt : public Prompt
{
public:
    explicit MessageBoxPrompt(QWidget *parent = nullptr)
        : m_parent(parent)
    {}

protected:
    void showInfo(const QString &text) override;
    Button ask(const QString &text, const QString &caption, Buttons buttons, Button defaultButton) override;
    void showError(const QString &text) override;
    void showMessage(const QString &text) override;

private:
    QWidget *m_parent;
};

} // namespace tarvo::gui
