#pragma once

// The triggers of a year's tables as the server keeps them in its table
// cache. On a MariaDB Galera node, another node's conflicting write can kill
// a transaction at the moment its statement opens a table and reads the
// table's triggers: the server stops reading them half-way, keeps that copy
// of the table in its cache with its triggers marked unreadable, and refuses
// every later write that meets the copy ("Trigger ... has an error in its
// body") until the copy leaves the cache (db/README.md, "Triggers on a
// cluster"). The year's procedure recharger_declencheurs() closes those
// tables' copies on the node this workstation talks to.

// Run outside a transaction, after the save that met the refusal rolled
// back; a failure changes nothing (the save's next try says what happens).
void ReloadYearTriggers();
