#pragma once

#include "platform/report/ReportPreview.h"

#include <QApplication>

// The report preview the user sees now, as a test finds it from inside a
// preparation or a modal loop; null when none is shown.
inline ReportPreview* ShownPreview()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* preview = qobject_cast<ReportPreview*>(window); preview && preview->isVisible())
            return preview;
    }
    return nullptr;
}
