/*
 * Reads a run's length and seed from the environment.
 */
#include "StressSettings.h"

#include <QRandomGenerator>
#include <QString>

namespace tarvo::stress {

StressSettings StressSettings::fromEnvironment()
{
    StressSettings settings;
    settings.longRun = qEnvironmentVariable("TARVO_STRESS_LONG") == QLatin1String("1");
    bool given = false;
    settings.seed = qEnvironmentVariable("TARVO_STRESS_SEED").toULongLong(&given);
    // An absent or non-numeric seed leaves given false, and a random seed below 1,000,000,000 is
    // drawn instead.
    if (!given)
        settings.seed = QRandomGenerator::system()->generate64() % 1000000000;
    return settings;
}

} // namespace tarvo::stress
