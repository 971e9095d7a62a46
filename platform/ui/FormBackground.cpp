/*
 * Paints a form's background in the pale blue of the main window, through its palette.
 */
#include "platform/ui/FormBackground.h"

#include <QPalette>
#include <QWidget>

void SetFormBackground(QWidget* form)
{
    form->setAutoFillBackground(true);
    QPalette background = form->palette();
    background.setColor(QPalette::Window, QColor(215, 235, 255));
    form->setPalette(background);
}
