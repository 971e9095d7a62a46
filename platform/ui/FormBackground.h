#pragma once

class QWidget;

// The pale blue of the administration forms (the main window's own colour).
void SetFormBackground(QWidget* form);
