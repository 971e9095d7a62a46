/*
 * Copies the student list's user context, field by field, into the context the fee forms read.
 */
#include "fees/StudentFeeSession.h"

FeeSetupSession FeeSetupSessionOfStudent(const StudentSession& session)
{
    FeeSetupSession fees;
    fees.Annee = session.Annee;
    fees.Login = session.Login;
    fees.Droits = session.Droits;
    fees.AnneeActive = session.AnneeActive;
    fees.CanEditArchive = session.CanEditArchive;
    return fees;
}
