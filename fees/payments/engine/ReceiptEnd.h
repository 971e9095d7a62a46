#pragma once

// Whether the writes of a receipt end the caller's transaction: a single
// payment commits with its numbering, a group payment goes on to its next
// student.
enum class ReceiptEnd { TransactionGoesOn, Commit };
