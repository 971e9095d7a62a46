#pragma once

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>
#include <ostream>

// Acts on the forms that the code under test shows modally, in the order they
// open: each is shown, given to the next queued action, and closed after it if
// the action left it open. A form shown with no action waiting is closed at
// once and counted as unexpected.
class ModalDriver {
public:
    using Action = std::function<void(QDialog*)>;

    ModalDriver();
    ~ModalDriver();

    void then(Action action);

    int pending() const { return int(m_actions.size()); }
    QStringList opened;         // object names, in order
    QStringList titles;         // window titles, in order
    QStringList classes;        // class names, in order
    int unexpected = 0;

private:
    int run(QDialog& form);

    QList<Action> m_actions;
};

// A child widget by object name; fails the test when absent.
template <typename T>
T* Child(const QObject* parent, const QString& name)
{
    T* child = parent->findChild<T*>(name);
    if (!child)
        ADD_FAILURE() << "no child " << name.toStdString();
    return child;
}
