/*
 * Installs the opener for the payments' enrolled-student picker, the one opener installed here.
 */
#include "shell/FormOpeners.h"

#include "fees/payments/forms/ListInscForGroup.h"

void InstallFormOpeners()
{
    InstallListInscForGroup();
}
