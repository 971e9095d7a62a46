#pragma once

// The only writes of the program that enter no save's door (see WriteWall),
// each with the reason it needs none and what it may write (OutsideSave):
//  - SessionJournal: a login, a refused login, a logout or the program's end,
//    journalled outside any save: the row records who came and went, not a
//    change of the school's records, and a refused login has no account
//    whose rights a door could check. Its journal row only.
//  - FirstRun: the first-run wizard on a server without accounts: nobody
//    exists yet whose rights a door could check (on a year that has
//    accounts, it first asks for the password of one of its administrators,
//    and creates none). The establishment's identity, the first account and
//    its rights, the year in the central list, and the saves' marks.
//  - TableStatistics: the statistics of tables refreshed after a bulk write
//    (ANALYZE TABLE): no row changes.
//  - TriggerReload: the unused copies of tables in the server's cache
//    closed, so that their triggers are read again (see
//    ReloadYearTriggersAfter): no row changes. Its procedure only.
// Every other write is a save of the catalogue.
namespace WritesOutsideSaves {

// Tells the wall what each of these reasons opens.
void Define();

} // namespace WritesOutsideSaves
