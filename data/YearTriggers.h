#pragma once

// The triggers of a year's tables as the server keeps them in its table
// cache. On a MariaDB Galera node, another node's conflicting write can kill
// a transaction at the moment its statement opens a table and reads the
// table's triggers: the server stops reading them half-way, keeps that copy
// of the table in its cache with its triggers marked unreadable, and refuses
// every later write that meets the copy ("Trigger ... has an error in its
// body") until the copy leaves the cache (db/README.md, "Triggers on a
// cluster"). The year's procedure recharger_declencheurs() closes the
// cached copies no statement is using on the node this workstation talks to,
// without locking any table: the node's replication never waits for it.
//
// The same kill, falling while a session's first run of a stored procedure
// reads the routines its triggers call, leaves that session's own copy of
// the procedure without the tables of those routines: every later write
// through it, in that session only, is refused as if one of the year's
// tables did not exist ("Table '...solde_eleve_frais' doesn't exist"). The
// table cache holds nothing wrong then: a new session reads the routines
// afresh.

class AppError;

// After any save that failed and rolled back (outside its transaction):
// reloads the triggers when that refusal was theirs (the node's cached
// tables, or the year connection's session), so that the save's next try, or
// the user's, goes through. A failure of the reload changes nothing: the
// next try says what happens.
void ReloadYearTriggersAfter(const AppError& error);
