#pragma once

#include <QtGlobal>
#include <random>

namespace tarvo::stress {

// The length and seed of a stress run. Runs are short by default, so that every
// test run has them; TARVO_STRESS_LONG=1 makes them long. The seed is printed at
// the start of a run and TARVO_STRESS_SEED=<number> repeats it.
struct StressSettings
{
    bool longRun = false;
    quint64 seed = 0;

    static StressSettings fromEnvironment();
    int sized(int shortValue, int longValue) const { return longRun ? longValue : shortValue; }
};

// The random choices of a run, all drawn from its seed.
class Dice
{
public:
    explicit Dice(quint64 seed)
        : m_engine(seed)
    {}

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_engine); }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_engine); }
    bool chance(int percent) { return below(100) < percent; }
    template <class List> const auto &pick(const List &list) { return list.at(below(int(list.size()))); }

private:
    std::mt19937_64 m_engine;
};

} // namespace tarvo::stress
