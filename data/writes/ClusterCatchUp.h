#pragma once

// On a node of a MariaDB Galera cluster, a save that lost a conflict with
// another node's write learns it (1213) as soon as the write is ordered,
// often before its own node has applied it. Tried again at once, the save
// would lock and read the student on a node still behind: his totals without
// the winner's payment or cancellation. Its write would then lose again, and
// again, until the node caught up, each loss taking one of the save's tries.
// One causal read (the node answers it only once it has applied everything
// the cluster committed before the read) lets the next try read what won.

class AppError;

// After a save that met a conflict has rolled back (outside its transaction):
// waits until this workstation's node has applied what the cluster committed.
// On a server that is no cluster node the read returns at once; on a server
// that does not know the setting it is refused, and nothing changes. Returns
// whether the read was made and answered.
bool CatchUpWithClusterAfter(const AppError& error);
