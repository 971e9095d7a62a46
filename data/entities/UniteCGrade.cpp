/*
 * Builds TCGrade values. The constructor without an id delegates with id 0, and neither
 * constructor checks its arguments.
 */
#include "data/entities/UniteCGrade.h"

TCGrade::TCGrade(const QString& code, const QString& intitule, int volumeHoraireHebdomadaire)
    : TCGrade(0, code, intitule, volumeHoraireHebdomadaire)
{
}

TCGrade::TCGrade(int id, const QString& code, const QString& intitule, int volumeHoraireHebdomadaire)
    : Id(id), Code(code), Intitule(intitule), VolumeHoraireHebdomadaire(volumeHoraireHebdomadaire)
{
}
