#include "dataset/DatasetRandom.h"

quint64 DatasetRandom::next()
{
    quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

qint64 DatasetRandom::between(qint64 low, qint64 high)
{
    if (high <= low)
        return low;
    // The spans used here are small, so the modulo's bias is negligible.
    return low + qint64(next() % quint64(high - low + 1));
}
