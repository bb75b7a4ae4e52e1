/*
 * Starts the application: sets its name, icon, keyboard style, Chinese font and language, then
 * runs the startup sequence with message-box prompts. A failed startup exits with 1 before the
 * event loop starts; otherwise the exit code is the event loop's.
 */
#include "core/app/Helpers.h"
#include "gui/app/KeyboardStyle.h"
#include "gui/app/MessageBoxPrompt.h"
#include "gui/app/StartupSequence.h"
#include "gui/app/UiFont.h"
#include "gui/app/UiLanguage.h"

#include <QApplication>
#include <QIcon>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"tarvo"_s);
    QApplication::setWindowIcon(QIcon(u":/images/tarvo.png"_s));
    QApplication::setStyle(new tarvo::gui::KeyboardStyle);
    tarvo::gui::applyChineseUiFont();
    tarvo::gui::applyChineseLanguage();

    tarvo::gui::MessageBoxPrompt prompt;
    tarvo::gui::StartupSequence startup(prompt);
    if (!startup.run())
        return 1;
    return QApplication::exec();
}
