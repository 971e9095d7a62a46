/*
 * Registers run as the handler of modal forms while the driver lives, and clears it on
 * destruction; run records each form, then plays the oldest queued action on it.
 */
#include "support/ModalDriver.h"
#include "platform/ui/ModalForms.h"

ModalDriver::ModalDriver()
{
    SetModalFormHandler([this](QDialog& form) { return run(form); });
}

ModalDriver::~ModalDriver()
{
    SetModalFormHandler({});
}

void ModalDriver::then(Action action)
{
    m_actions.append(std::move(action));
}

int ModalDriver::run(QDialog& form)
{
    opened.append(form.objectName());
    titles.append(form.windowTitle());
    classes.append(QString::fromLatin1(form.metaObject()->className()));
    // A form closed without a verdict, by the action or below, reports Rejected.
    form.setResult(QDialog::Rejected);
    if (m_actions.isEmpty()) {
        ++unexpected;
        return QDialog::Rejected;
    }
    const Action action = m_actions.takeFirst();
    form.show();
    action(&form);
    if (form.isVisible())
        form.done(QDialog::Rejected);
    return form.result();
}
