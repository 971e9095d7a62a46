#pragma once

#include <QtGlobal>

// How many statements this process has sent its servers through SqlRunner
// since it started, whoever else observes them: a benchmark prints beside
// each time the statements its action cost, so that a statement sent twice
// or a list read again shows whatever the machine's load does to the times.
qint64 StatementsSent();
