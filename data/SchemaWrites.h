#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// What the year database's own code writes, read from its schema: each
// trigger (on the table whose writes fire it), each procedure and each
// function, with the tables its statements write and the procedures it
// calls. A save's entry declares the tables its own statements write and the
// procedures it calls; what the server then writes for it follows from here.
class SchemaWrites {
public:
    // The year schema built into the program, read once.
    static const SchemaWrites& Year();
    explicit SchemaWrites(const QString& schema);

    // The tables the server writes, through its triggers, when a statement
    // writes `table` (down every trigger and procedure they reach).
    QStringList ByTriggersOf(const QString& table) const;
    // The tables a procedure writes: its own statements', its callees', and
    // their triggers'. Empty for a procedure the schema does not hold.
    QStringList ByProcedure(const QString& procedure) const;
    bool HasProcedure(const QString& procedure) const { return m_procedures.contains(procedure.toLower()); }
    // The stored functions that write, each with the tables it writes as
    // ByProcedure tells them: a statement calling one is a write.
    QHash<QString, QStringList> WritingFunctions() const;

private:
    // One trigger, procedure or function: what its own statements write.
    struct Routine {
        QStringList tables;
        QStringList calls;
    };
    void read(const QString& definition);
    void reach(const Routine& routine, QStringList& tables, QStringList& seen) const;

    QHash<QString, QList<Routine>> m_triggers;  // by the table that fires them
    QHash<QString, Routine> m_procedures;
    QHash<QString, Routine> m_functions;
};
