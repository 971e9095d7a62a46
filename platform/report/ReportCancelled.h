#pragma once

// Raised through the report layer when the user stops a document being
// prepared, written or printed; the layer itself catches it.
struct ReportCancelled {};
