#pragma once

// Whether the writes of a receipt end the caller's transaction: a single
// payment commits with its numbering; a group payment writes each member's
// receipt under its provisional number and numbers them all as it commits
// (NumberAndCommitReceipts), so that the numbering lock, which every cashier
// waits for, is held for the renames alone and not across its members' work.
enum class ReceiptEnd { Commit, NumberedAtCommit };
