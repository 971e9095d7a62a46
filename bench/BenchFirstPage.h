#pragma once

// A document laid out until its first page is whole, as its preview shows it
// while it lays out the others.

#include "platform/report/ReportPrintable.h"

namespace Bench {

inline void PrepareFirstPage(ReportPrintable& report)
{
    struct FirstPageReady {};
    try {
        report.prepareInPages([](const ReportPage&) { throw FirstPageReady(); });
    } catch (const FirstPageReady&) {
    }
}

} // namespace Bench
