#pragma once

#include <QProcessEnvironment>

// The environment for a child that runs this test program again on one
// named case: this process's own, without the share of cases the suite gave
// it (gtest's sharding), which would otherwise leave the child's one case
// to another share and the child running nothing.
inline QProcessEnvironment ChildTestEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* sharding : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
        environment.remove(QString::fromLatin1(sharding));
    return environment;
}
