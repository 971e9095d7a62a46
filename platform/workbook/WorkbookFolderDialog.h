#pragma once

#include <QString>

#include <functional>

class QWidget;

// The folder the user picks to save workbooks into. Tests answer it through
// SetChooser, without a window manager.
class WorkbookFolderDialog {
public:
    using Chooser = std::function<QString(const QString& caption)>;

    // The system's folder dialog (a new folder may be created and a path typed
    // in); an empty text when the user cancels.
    static QString Choose(const QString& caption, QWidget* parent = nullptr);

    // Replaces the dialog (tests); an empty chooser restores it.
    static void SetChooser(Chooser chooser);
};
