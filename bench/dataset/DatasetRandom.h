#pragma once

#include <QtGlobal>

// The generator's only source of chance. Its own arithmetic (splitmix64),
// not the standard distributions, whose results differ between standard
// libraries: one seed gives the same school on every machine.
class DatasetRandom {
public:
    explicit DatasetRandom(quint64 seed) : m_state(seed) {}

    quint64 next();
    // A whole number from low to high, both included.
    qint64 between(qint64 low, qint64 high);
    // True about perMille times in a thousand.
    bool chance(int perMille) { return between(0, 999) < perMille; }
    // A generator of its own for one part of the year, so that changing how
    // one part draws does not move every other part's rows.
    DatasetRandom fork(quint64 salt) { return DatasetRandom(next() ^ (salt * 0x9E3779B97F4A7C15ull)); }

private:
    quint64 m_state;
};
